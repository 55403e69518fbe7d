/*
 * Gives the plug-in a throwaway home on disk: the constructor makes a new root folder with its
 * subfolders and copies both DLLs in, load() maps the plug-in into this process, and the
 * destructor unloads it and deletes the tree. The host() record is shared state: load() stores the
 * plug-in's mail export there, open_mail() calls through it, so it needs a successful load()
 * first, and the destructor clears it. The free functions at the end let a test inspect what was
 * left in the folder.
 */
#include "plugin_dir.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Build-tree paths (Unix) as this program sees them under Wine.
std::string windows_path(const char* unix_path) {
    return std::string("Z:") + unix_path;
}

// GetTempPathA ends its result in a backslash; dropping it lets callers join with "\\" and keeps
// the length sum in padding_for exact.
std::string temp_folder() {
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    std::string folder(temp, length);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

// "becky-" and eight hex digits: a fresh folder of known length.
constexpr size_t ROOT_NAME_LENGTH = 14;

// The shift leaves twelve low bits for counting, so process 0x1a4 starts at becky-001a4000 and
// then tries becky-001a4001.
std::string fresh_root() {
    static unsigned serial = GetCurrentProcessId() << 12;
    for (;;) {
        char name[16];
        wsprintfA(name, "becky-%08x", serial++);
        const std::string root = temp_folder() + "\\" + name;
        if (CreateDirectoryA(root.c_str(), nullptr)) return root;
        // Only a name already taken is worth another try. After other errors the copies into the
        // absent folder fail, which copied() reports.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return root;
    }
}

void remove_tree(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            // Following ".." would climb out of the tree and delete its parent.
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                remove_tree(path);
            } else {
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &entry));
        // Closed first, because an open search handle keeps the folder from being removed.
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

void make_folders(const std::string& root, const std::string& subdir) {
    std::string path = root;
    std::istringstream parts(subdir);
    std::string part;
    while (std::getline(parts, part, '\\')) {
        // CreateDirectoryA makes one level at a time, so "a\\b" needs root\a before root\a\b.
        path += "\\" + part;
        CreateDirectoryA(path.c_str(), nullptr);
    }
}

} // namespace

std::string PluginDir::padding_for(size_t path_length, const std::string& file_name) {
    const size_t root_length = temp_folder().size() + 1 + ROOT_NAME_LENGTH;
    // Unsigned, so path_length must cover the fixed parts. With a 20-byte temporary folder and
    // "zemrakB2", 255 leaves 255 - 35 - 1 - 8 - 1 = 210, split as 100 + 1 + 100 + 1 + 8.
    size_t room = path_length - root_length - 1 - file_name.size() - 1; // two "\\"
    std::string levels;
    while (room > 0) {
        // Folder names of up to 100 bytes; never leave a one-byte gap.
        size_t level = std::min<size_t>(room, 100);
        // With 101 left, 100 would leave room for a separator but no name after it; 99 + 1 + 1
        // fits.
        if (room > level && room - level == 1) --level;
        levels += std::string(level, 'p');
        room -= level;
        if (room > 0) {
            levels += "\\";
            --room;
        }
    }
    return levels;
}

PluginDir::PluginDir(const std::string& subdir, const std::string& file_name)
    : root_(fresh_root()), folder_(subdir.empty() ? root_ : root_ + "\\" + subdir) {
    make_folders(root_, subdir);
    plugin_path_ = folder_ + "\\" + file_name;
    copied_ = CopyFileA(windows_path(ZEMRAK_BECKY_PLUGIN).c_str(), plugin_path_.c_str(), FALSE) &&
              CopyFileA(windows_path(ZEMRAK_KERNEL_DLL).c_str(), file("zemrak.dll").c_str(), FALSE);
}

PluginDir::~PluginDir() {
    // Unloaded before remove_tree, since Windows does not delete a DLL that is still mapped.
    if (module_ != nullptr) FreeLibrary(module_);
    host().open_mail = nullptr;
    remove_tree(root_);
}

HMODULE PluginDir::load() {
    // A trailing "." keeps the loader from adding ".dll" to a name without
    // an extension; the plug-in finds zemrak.dll in its own folder.
    const bool has_extension = plugin_path_.find('.', folder_.size()) != std::string::npos;
    const std::string name = has_extension ? plugin_path_ : plugin_path_ + ".";
    module_ = LoadLibraryExA(name.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module_ != nullptr) {
        host().open_mail = export_as<OpenMailFn>("BKC_OnOpenMail");
    }
    return module_;
}

FARPROC PluginDir::export_named(const char* name) const {
    return GetProcAddress(module_, name);
}

int PluginDir::open_mail() {
    return host().open_mail(host().mail.c_str());
}

int PluginDir::menu_init(HMENU menu, int menu_type) {
    return export_as<MenuInitFn>("BKC_OnMenuInit")(nullptr, menu, menu_type);
}

int PluginDir::plugin_info(char* record) {
    return export_as<PlugInInfoFn>("BKC_OnPlugInInfo")(record);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool file_exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::set<std::string> files_in(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = entry.cFileName;
        // Subfolders are listed too, not just plain files.
        if (name != "." && name != "..") names.insert(name);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return names;
}
