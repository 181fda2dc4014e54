#pragma once

// Version of both programs, printed by --version.
inline constexpr const char* kKelpVersion = "1.0.0";
