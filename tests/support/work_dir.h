// A private working folder for a test, and the whole-file reads and writes
// the tests do in it. Standard library only: the tests of the libraries
// loaded by path use it as well as the engine tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace vorlan::test {

// The bytes of the file at `path`, all of them; a file that cannot be
// opened or read throws, as it is never the same as an empty one.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string() + " to read it");
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// Makes the file at `path` hold exactly `bytes` (no line end translation);
// a file that cannot be written throws.
inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A fresh folder of its own under the system's temporary folder, unique to
// the process and to this object, removed with all it holds at the end.
// Entered, it is the current directory meanwhile, and the current
// directory before it comes back at the end.
class WorkDir {
public:
    enum class Mode { Enter, Aside };

    explicit WorkDir(Mode mode = Mode::Enter) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlan-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        path_ = pattern;
        if (mode == Mode::Enter) {
            std::error_code error;
            previous_ = std::filesystem::current_path(error);
            if (!error) std::filesystem::current_path(path_, error);
            if (error) {
                std::filesystem::remove_all(path_, error);
                throw std::runtime_error("cannot enter " + pattern);
            }
            entered_ = true;
        }
    }

    ~WorkDir() {
        std::error_code error;
        if (entered_) std::filesystem::current_path(previous_, error);
        std::filesystem::remove_all(path_, error);
    }

    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` in the folder, whether or not it is entered.
    std::filesystem::path file(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
    bool entered_ = false;
};

}  // namespace vorlan::test
