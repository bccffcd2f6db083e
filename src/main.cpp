// Program entry. The start-up table and run loop plug in here.
int main() { return 0; }
