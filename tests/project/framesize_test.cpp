// The one reader of sizes and presets the commands share, with the render's limits.
#include "project/framesize.h"

#include <gtest/gtest.h>

using namespace vistarel::project;

TEST(FrameSize, SizeTextsGiveAPresetOrASizeOfTheirOwn)
{
    const struct
    {
        const char* text;
        std::optional<FrameSizeChoice> expected;
    } cases[] = {
        {"1080p", FrameSizeChoice{3, {1920, 1080}}},
        {"720P", FrameSizeChoice{2, {1280, 720}}},
        {"4k", FrameSizeChoice{5, {3840, 2160}}},
        {"4K-DCI", FrameSizeChoice{6, {4096, 2160}}},
        {"pal", FrameSizeChoice{1, {720, 576}}},
        {"Full HD", FrameSizeChoice{3, {1920, 1080}}},
        // A typed size equal to a preset's is that preset, as the list would show it.
        {"1280x720", FrameSizeChoice{2, {1280, 720}}},
        {" 1080 X 1920 ", FrameSizeChoice{7, {1080, 1920}}},
        {"1080x1080", FrameSizeChoice{7, {1080, 1080}}},
        {"8192x2", FrameSizeChoice{7, {8192, 2}}},
        // The render's limits: even, positive, at most 8192.
        {"1081x720", std::nullopt},
        {"8194x720", std::nullopt},
        {"0x720", std::nullopt},
        {"-2x720", std::nullopt},
        {"1280x", std::nullopt},
        {"1280*720", std::nullopt},
        {"12.5x720", std::nullopt},
        {"8k", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseSizeText(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(FrameSize, EveryPresetIsFoundByItsListText)
{
    for (std::size_t i = 0; i < kResolutionPresets.size(); ++i) {
        const auto choice = parseSizeText(QString::fromLatin1(kResolutionPresets[i].name));
        ASSERT_TRUE(choice) << kResolutionPresets[i].name;
        EXPECT_EQ(choice->resolutionIndex, int(i));
        // Every preset passes the render's own check.
        EXPECT_EQ(parseFrameSize(QString::number(choice->size.width()),
                                 QString::number(choice->size.height())),
                  choice->size);
    }
}
