#include "served_folder.h"

#include <system_error>

namespace promo_server {

namespace fs = std::filesystem;

bool ServedFolder::Open(const std::string& root, std::string* error) {
    std::error_code ec;
    mRoot = fs::canonical(root, ec);
    if (ec || !fs::is_directory(mRoot, ec)) {
        *error = "the folder " + root +
                 " cannot be served: " + (ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

ServedFolder::Lookup ServedFolder::Find(const std::string& kind, const std::string& name) const {
    Lookup result;
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        result.status = 400;
        return result;
    }
    std::error_code ec;
    const fs::path folder = fs::canonical(mRoot / kind, ec);
    if (ec || folder.parent_path() != mRoot) return result;
    // The real file, links resolved, must still sit directly in its kind folder.
    const fs::path file = fs::canonical(folder / name, ec);
    if (ec || file.parent_path() != folder || !fs::is_regular_file(file, ec)) return result;
    result.status = 200;
    result.file = file;
    return result;
}

}  // namespace promo_server
