// The piped runner: a tool's standard output as raw bytes, apart from its messages.
#include "render/tools/pipedrun.h"
#include "render/tools/toolrunner.h"
#include "testhost.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vistarel;
using namespace vistarel::render;

namespace {

// Copies whole floats out of the byte stream rather than casting the pointer. A trailing partial
// float is dropped, so 10 bytes give 2 samples.
std::vector<float> floatsOf(const QByteArray& bytes)
{
    std::vector<float> samples(std::size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

} // namespace

TEST(PipedRun, OutputArrivesWholeAndApartFromTheMessages)
{
    tooltest::HostInTempDir env;
    // 20 s of samples whose value is their own time, with messages on standard error.
    QByteArray bytes;
    const PipedRunResult run =
        RunProcessPiped(env.host, GetFFmpegPath(),
                        u"-nostdin -v info -f lavfi -i aevalsrc=t:s=8000:d=20 -ac 1 -f f32le -"_qs,
                        [&bytes](QByteArrayView piece) { bytes.append(piece); });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.errorText.contains(u"Output #0"_qs)) << run.errorText.toStdString();
    const std::vector<float> samples = floatsOf(bytes);
    // 20 s at 8000 samples per second in one channel is 160000 samples. A lost or doubled piece
    // would change the count.
    ASSERT_EQ(samples.size(), std::size_t(20 * 8000));
    // Steps of 997 spread the checks over the whole run. Sample i holds i / 8000 seconds, so i =
    // 7976 gives about 0.997.
    for (std::size_t i = 0; i < samples.size(); i += 997)
        ASSERT_NEAR(samples[i], float(i) / 8000, 1e-4) << i;
    // The tool's messages arrive only in errorText; nothing goes to the host's memo log.
    EXPECT_TRUE(env.host.MemoLog().isEmpty());

    const PipedRunResult broken = RunProcessPiped(
        env.host, GetFFmpegPath(), u"-nostdin -v error -i \"no such.mp3\" -f f32le -"_qs,
        [&bytes](QByteArrayView piece) { bytes.append(piece); });
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_TRUE(broken.errorText.contains(u"no such.mp3"_qs)) << broken.errorText.toStdString();

    // A path with no file gives kRunNotStarted together with the system's error text.
    const PipedRunResult missing =
        RunProcessPiped(env.host, env.host.AppDataDir() + u"no tool"_qs, {}, {});
    EXPECT_EQ(missing.exitCode, kRunNotStarted);
    EXPECT_TRUE(missing.errorText.contains(u"No such file or directory"_qs));
}

TEST(PipedRun, ACancelStopsTheToolAtOnce)
{
    tooltest::HostInTempDir env;
    qint64 received = 0;
    QElapsedTimer clock;
    clock.start();
    // An hour of sound: the run ends only by the cancel after the first megabyte.
    const PipedRunResult run = RunProcessPiped(
        env.host, GetFFmpegPath(), u"-nostdin -v error -f lavfi -i sine=d=3600 -f f32le -"_qs,
        [&](QByteArrayView piece) {
            received += piece.size();
            // 1 << 20 is 1048576 bytes. Setting the host's cancel flag inside the callback is what
            // the runner must notice.
            if (received > 1 << 20)
                env.host.ActionCanceled = true;
        });
    EXPECT_EQ(run.exitCode, kRunCancelled);
    // Ten seconds is far short of an hour of sound, so the tool was stopped rather than run to its
    // end.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_GT(received, 1 << 20);
}
