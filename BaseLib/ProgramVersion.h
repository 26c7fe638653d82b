#pragma once
// The program's name and version, as the banner, the registry and saved
// games show them.

namespace Keystead {

constexpr const char* PRODUCT_NAME = "Vantorra";
constexpr unsigned VERSION_MAJOR = 1;
constexpr unsigned VERSION_MINOR = 0;
constexpr unsigned VERSION_BUILD = 1;

}  // namespace Keystead
