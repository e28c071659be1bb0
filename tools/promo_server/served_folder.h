#pragma once
// The folder the promotion server hands out. Request paths are outside input: a file is served
// only when it is a single name inside one of the kind folders, so "..", "/", "\" and
// symbolic links cannot reach anything else.
#include <filesystem>
#include <string>

namespace promo_server {

class ServedFolder {
  public:
    /// False (with the reason in *error) when root is not a readable folder.
    bool Open(const std::string& root, std::string* error);
    const std::filesystem::path& Root() const { return mRoot; }

    struct Lookup {
        int status = 404;  // 200 found, 400 a name that can never be served, 404 no such file
        std::filesystem::path file;
    };
    /// The file `name` inside the folder `kind` ("conf", "icon", "pic").
    Lookup Find(const std::string& kind, const std::string& name) const;
    /// A request path of one name ("/index.html") or a folder and a name ("/demo/a.json").
    Lookup FindPath(const std::string& path) const;

  private:
    std::filesystem::path mRoot;  // canonical
};

}  // namespace promo_server
