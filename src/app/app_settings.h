#pragma once
// Build-time settings of the app, kept in one place.
#include <string_view>

namespace app {

inline constexpr std::string_view kPackageName = "com.torvane.volley";
inline constexpr std::string_view kDisplayName = "Volley";
inline constexpr int kReferenceWidth = 720;
inline constexpr int kReferenceHeight = 1280;
inline constexpr int kWindowWidth = 450;
inline constexpr int kWindowHeight = 800;

}  // namespace app
