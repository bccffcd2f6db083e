// A silent sound file for the cases that let the game play its own sounds and music.
#pragma once

#include <cstdint>
#include <string>

// Silent wav: a mono 16-bit WAV of 64 silent samples at 22050 Hz.
inline std::string silent_wav()
{
    std::string s = "RIFF";
    const auto le = [&s](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            s.push_back(char((v >> (8 * i)) & 0xFF));
    };
    le(36 + 128, 4);
    s += "WAVEfmt ";
    le(16, 4), le(1, 2), le(1, 2), le(22050, 4), le(44100, 4), le(2, 2), le(16, 2);
    s += "data";
    le(128, 4);
    s.append(128, '\0');
    return s;
}
