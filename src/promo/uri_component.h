#pragma once
// Percent-encoding of a URL component with the unreserved set of encodeURIComponent.
#include <string>
#include <string_view>

namespace promo {

/// Letters, digits and - _ . ! ~ * ' ( ) stay; every other byte becomes "%XX" (upper-case hex),
/// so UTF-8 text is encoded byte by byte.
std::string EncodeUriComponent(std::string_view text);

}  // namespace promo
