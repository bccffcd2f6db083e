// Graphics device: whether the kernel offers a graphics device, so that an OpenGL context could run
// on a graphics card rather than on the processor.
#pragma once

#include <filesystem>

// GPU device present: a DRM node under "<dev>/dri" or the NVIDIA driver's control node
// "<dev>/nvidiactl". Without either, every OpenGL of the window system is a software rasteriser.
bool gpu_device_present(const std::filesystem::path& dev = "/dev");
