// The plug-in as the host finds it: zemrakB2.dll and zemrak.dll copied into a
// folder of their own under the temporary folder, so that the settings file
// lands there, and loaded into this program.
#ifndef ZEMRAK_TESTS_BECKY_PLUGIN_DIR_H
#define ZEMRAK_TESTS_BECKY_PLUGIN_DIR_H

#include "host.h"

#include <windows.h>

#include <set>
#include <string>

using MenuInitFn = int(WINAPI*)(HWND, HMENU, int);
using PlugInInfoFn = int(WINAPI*)(LPSTR);

class PluginDir {
  public:
    // Makes the folder subdir (which may hold several levels) under a fresh
    // folder in the temporary folder and copies the plug-in there as
    // file_name, and the kernel beside it.
    PluginDir(const std::string& subdir, const std::string& file_name);
    // A subdir of folder levels that makes the plug-in's path, file_name
    // included, exactly path_length bytes long.
    static std::string padding_for(size_t path_length, const std::string& file_name);
    ~PluginDir();
    PluginDir(const PluginDir&) = delete;
    PluginDir& operator=(const PluginDir&) = delete;

    const std::string& root() const { return root_; }
    const std::string& folder() const { return folder_; }
    const std::string& plugin_path() const { return plugin_path_; }
    std::string file(const std::string& name) const { return folder_ + "\\" + name; }
    bool copied() const { return copied_; }

    // Loads the plug-in (null when it refuses) and points the host's
    // re-opening of a message at its BKC_OnOpenMail.
    HMODULE load();
    FARPROC export_named(const char* name) const;
    template <typename Fn> Fn export_as(const char* name) const {
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(export_named(name)));
    }
    int open_mail();
    int menu_init(HMENU menu, int menu_type);
    int plugin_info(char* record);

  private:
    std::string root_;
    std::string folder_;
    std::string plugin_path_;
    HMODULE module_ = nullptr;
    bool copied_ = false;
};

// Reads a whole file; empty when there is none.
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
// Names of the files in a folder.
std::set<std::string> files_in(const std::string& folder);

#endif
