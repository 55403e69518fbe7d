// A host that lacks one of its functions (host_missing.def leaves out the
// last of them): the plug-in refuses to load and does nothing else.
#include "host.h"
#include "plugin_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(BeckyPluginRefused, LoadFailsWhenAHostFunctionIsMissing) {
    reset_host();
    ASSERT_EQ(GetProcAddress(GetModuleHandleA(nullptr), "BKA_Connect"), nullptr);
    ASSERT_NE(GetProcAddress(GetModuleHandleA(nullptr), "BKA_Alloc"), nullptr);
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_TRUE(dir.copied());
    EXPECT_EQ(dir.load(), nullptr);
    EXPECT_EQ(GetModuleHandleA("zemrakB2.dll"), nullptr);
    EXPECT_TRUE(host().faults.empty());
    EXPECT_EQ(host().allocs, 0);
    EXPECT_EQ(files_in(dir.folder()), (std::set<std::string>{"zemrakB2.dll", "zemrak.dll"}));
}

} // namespace
