#pragma once
// Build-time settings of the app, kept in one place.
#include <string_view>

namespace app {

inline constexpr std::string_view kPackageName = "com.torvane.volley";
inline constexpr std::string_view kDisplayName = "Volley";
/// Shared when the online parameters name no link.
inline constexpr std::string_view kDefaultShareUrl = "https://volley.torvane.com/play";
/// The promotion asset server (tools/promo_server serves it locally on this port); its
/// catalogue, icons and pictures live under /remote_config/.
inline constexpr std::string_view kPromoServerBase = "http://127.0.0.1:8787";
inline constexpr int kReferenceWidth = 720;
inline constexpr int kReferenceHeight = 1280;
inline constexpr int kWindowWidth = 450;
inline constexpr int kWindowHeight = 800;

}  // namespace app
