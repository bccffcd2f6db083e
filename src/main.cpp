// Program entry: binds the toolkit and the game into the frame, then runs the program's main.
#include "app/startup.h"
#include "game_startup.h"

int main(int argc, char* argv[])
{
    bind_toolkit();
    bind_game_startup();
    return SDL_main(argc, argv);
}
