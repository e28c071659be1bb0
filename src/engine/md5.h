#pragma once
// MD5 digests, used to name cached downloads and check their contents; not for security.
#include <string>
#include <string_view>

namespace engine {

/// The MD5 digest of bytes as 32 lower-case hex digits; empty (and an error logged) if the
/// digest is unavailable.
std::string Md5Hex(std::string_view bytes);

}  // namespace engine
