#pragma once
// The memory the process holds in RAM now (its resident set or working set), in bytes; 0 when
// the system does not tell. Any thread.
#include <cstddef>

std::size_t residentBytes() noexcept;
