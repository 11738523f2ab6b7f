/*
 * Checks how the choice between the gpu and software renderers is made, from reading the machine
 * to keeping the answer. ReadGraphicsSigns gathers the driver, display, render nodes and software
 * switch. ChooseRenderer puts an explicit wish first, then those signs, and calls the probe only
 * when neither settles it, keeping its answer in a cache file. The tests hand in the environment
 * lookup, device folder and probe themselves, so results do not hang on the machine's own
 * graphics.
 */
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/sdl/renderer_probe.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

GraphicsSigns Signs(std::string driver, std::string devices, bool forced = false) {
    GraphicsSigns signs;
    signs.videoDriver = std::move(driver);
    signs.display = ":0";
    signs.devices = std::move(devices);
    signs.softwareForced = forced;
    return signs;
}

TEST(RendererChoiceTest, TheRendererIsAskedForOrToldByTheMachineAndProbedOnlyWhenItCannotBeTold) {
    constexpr auto gpu = RendererKind::gpu;
    constexpr auto software = RendererKind::software;
    struct Case {
        const char* name;
        std::optional<RendererKind> asked;
        GraphicsSigns signs;
        // In the rows that must not probe, this is the opposite of the expected kind, so an answer
        // wrongly taken from the probe fails the kind check as well as the count.
        std::optional<RendererKind> probeSays;
        RendererKind expected;
        bool probed;
    } const cases[] = {
        {"asked for the card", gpu, Signs("x11", ""), software, gpu, false},
        {"asked for software", software, Signs("x11", "renderD128"), gpu, software, false},
        {"no card device", std::nullopt, Signs("x11", ""), gpu, software, false},
        {"software forced", std::nullopt, Signs("x11", "renderD128", true), gpu, software, false},
        {"memory-only windows", std::nullopt, Signs("dummy", "renderD128"), gpu, software, false},
        {"a card that OpenGL runs on", std::nullopt, Signs("x11", "renderD128"), gpu, gpu, true},
        {"a card under an emulating display", std::nullopt, Signs("x11", "renderD128"), software,
         software, true},
        {"a probe with no answer", std::nullopt, Signs("x11", "renderD128"), std::nullopt, software,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int probes = 0;
        // The last three rows carry equal signs and must still probe once each, so no answer may
        // carry over between rows.
        const RendererKind kind = ChooseRenderer(c.asked, c.signs, "", [&] {
            ++probes;
            return c.probeSays;
        });
        EXPECT_EQ(kind, c.expected);
        EXPECT_EQ(probes, c.probed ? 1 : 0);
    }
}

TEST(RendererChoiceTest, AProbedAnswerIsKeptForTheSameSignsAndAskedAgainForOthers) {
    testing::TempFolder folder;
    const auto cache = folder.path / "renderer.txt";
    int probes = 0;
    auto probe = [&]() -> std::optional<RendererKind> {
        ++probes;
        return RendererKind::gpu;
    };
    EXPECT_EQ(ChooseRenderer(std::nullopt, Signs("x11", "renderD128"), cache, probe),
              RendererKind::gpu);
    // Same signs and same file: the answer kept by the first call is used, so the count stays at
    // 1.
    EXPECT_EQ(ChooseRenderer(std::nullopt, Signs("x11", "renderD128"), cache, probe),
              RendererKind::gpu);
    EXPECT_EQ(probes, 1);
    GraphicsSigns elsewhere = Signs("x11", "renderD128");
    // Only the display differs, yet that makes the kept answer unusable: the count goes from 1 to
    // 2.
    elsewhere.display = ":57";
    ChooseRenderer(std::nullopt, elsewhere, cache, probe);
    EXPECT_EQ(probes, 2);
    // A probe that gives no answer is asked again next time.
    auto silent = [&]() -> std::optional<RendererKind> {
        ++probes;
        return std::nullopt;
    };
    ChooseRenderer(std::nullopt, Signs("wayland", "renderD129"), cache, silent);
    ChooseRenderer(std::nullopt, Signs("wayland", "renderD129"), cache, silent);
    EXPECT_EQ(probes, 4);
}

TEST(RendererChoiceTest, CardDevicesAndTheSoftwareSwitchAreReadFromTheSystem) {
    testing::TempFolder dev;
    std::filesystem::create_directories(dev.path / "dri");
    std::ofstream(dev.path / "dri" / "card0") << "";
    std::map<std::string, std::string> env{{"DISPLAY", ":3"}};
    // Gives null for a missing name, as the system's getenv does. The pointer belongs to the map's
    // string, so it holds only until that entry changes.
    auto getenv = [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    GraphicsSigns signs = ReadGraphicsSigns("x11", getenv, dev.path);
    EXPECT_EQ(signs.devices, "") << "a display card alone has no render node";
    EXPECT_EQ(signs.display, ":3");
    EXPECT_FALSE(signs.softwareForced);

    // The higher number is made first, so the ascending list expected below does not simply follow
    // the order of creation.
    std::ofstream(dev.path / "dri" / "renderD129") << "";
    std::ofstream(dev.path / "dri" / "renderD128") << "";
    env["LIBGL_ALWAYS_SOFTWARE"] = "1";
    signs = ReadGraphicsSigns("x11", getenv, dev.path);
    EXPECT_EQ(signs.devices, "renderD128,renderD129");
    EXPECT_TRUE(signs.softwareForced);
    // The value counts, not just its presence: "0" leaves the switch off.
    env["LIBGL_ALWAYS_SOFTWARE"] = "0";
    EXPECT_FALSE(ReadGraphicsSigns("x11", getenv, dev.path).softwareForced);
}

TEST(RendererChoiceTest, OpenGLNamesTellEmulationFromACard) {
    // The AMD row mentions LLVM and is still a card, so LLVM in a name is not enough to call it
    // emulation.
    struct Case {
        const char* name;
        bool cpu;
    } const cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCpuRenderer(c.name), c.cpu);
    }
    // The leading word carries the answer. Text with neither word gives nullopt, which
    // ChooseRenderer settles as software when a probe returns it.
    EXPECT_EQ(ReadProbeAnswer("gpu Mesa Intel\n"), RendererKind::gpu);
    EXPECT_EQ(ReadProbeAnswer("software llvmpipe\n"), RendererKind::software);
    EXPECT_EQ(ReadProbeAnswer(""), std::nullopt);
    EXPECT_EQ(ReadProbeAnswer("Segmentation fault"), std::nullopt);
}

}  // namespace
}  // namespace zalvoria
