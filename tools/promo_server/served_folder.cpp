/*
 * Maps request names to real files below one root folder. Open must succeed first, because it
 * stores the root in canonical form and the lookups compare canonical parent paths with it.
 * FindPath handles a bare name itself and passes a path with a folder on to Find.
 */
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

ServedFolder::Lookup ServedFolder::FindPath(const std::string& path) const {
    // This rfind tests only for a leading slash. "/demo/a.json" becomes Find("demo", "a.json");
    // "/a/b/c" gives the name "b/c", which Find answers with 400.
    std::string rest = path.substr(path.rfind('/', 0) == 0 ? 1 : 0);
    const size_t slash = rest.find('/');
    if (slash != std::string::npos) return Find(rest.substr(0, slash), rest.substr(slash + 1));
    Lookup result;
    if (rest.empty() || rest == "." || rest == ".." || rest.find('\\') != std::string::npos) {
        result.status = 400;
        return result;
    }
    std::error_code ec;
    const fs::path file = fs::canonical(mRoot / rest, ec);
    if (ec || file.parent_path() != mRoot || !fs::is_regular_file(file, ec)) return result;
    result.status = 200;
    result.file = file;
    return result;
}

ServedFolder::Lookup ServedFolder::Find(const std::string& kind, const std::string& name) const {
    Lookup result;
    // The explicit length 3 keeps the null byte in the set of refused characters.
    if (kind.empty() || kind == "." || kind == ".." || kind.find('\\') != std::string::npos ||
        name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        result.status = 400;
        return result;
    }
    std::error_code ec;
    const fs::path folder = fs::canonical(mRoot / kind, ec);
    // A kind folder that links outside the root stops here with the default 404.
    if (ec || folder.parent_path() != mRoot) return result;
    // The real file, links resolved, must still sit directly in its kind folder.
    const fs::path file = fs::canonical(folder / name, ec);
    if (ec || file.parent_path() != folder || !fs::is_regular_file(file, ec)) return result;
    result.status = 200;
    result.file = file;
    return result;
}

}  // namespace promo_server
