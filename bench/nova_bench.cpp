// Benchmark of the manual optimiser on fixed jobs: time, generations, pool
// size, result, the longest wait between two message calls, and peak memory.
// Each job runs in a child process so its peak memory is its own.
// Usage: nova_bench [--quick]   (--quick: the 5- and 20-row jobs only)
// Rows marked s are small parts (candidates of many pieces).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "optimizer/Nova.h"

namespace {

struct BenchJob {
  int Rows;
  uint32_t MaxCombinations;
  float Alpha;
  bool SmallParts;
};

// Parts of 100 to 1,200 mm by 100 to 800 mm on a 2,800 x 2,070 mm sheet, a
// quarter of them with grain (no turning), 1 to 10 pieces each. Small parts:
// 10 to 40 mm, 1 to 50 pieces each. Fixed seed per job kind.
std::vector<OptimizerPartRow> MakeRows(int count, bool smallParts) {
  std::mt19937 rng(static_cast<uint32_t>(1000 + count + (smallParts ? 1 : 0)));
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<OptimizerPartRow> rows(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    rows[i].Length = smallParts ? pick(100, 400) : pick(1000, 12000);
    rows[i].Width = smallParts ? pick(100, 400) : pick(1000, 8000);
    rows[i].Quantity = smallParts ? pick(1, 50) : pick(1, 10);
    rows[i].PartId = i + 1;
    rows[i].NoRotate = pick(0, 3) == 0 ? 1 : 0;
  }
  return rows;
}

void RunJob(const BenchJob& job) {
  const std::vector<OptimizerPartRow> rows = MakeRows(job.Rows, job.SmallParts);
  NovaOptimizer nova;
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastCall;
  double longestGapMs = 0;
  NovaCallbacks callbacks;
  callbacks.ProcessMessages = [&] {
    const Clock::time_point now = Clock::now();
    if (lastCall != Clock::time_point{}) {
      longestGapMs =
          std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - lastCall).count());
    }
    lastCall = now;
  };
  nova.SetCallbacks(callbacks);
  const Clock::time_point start = Clock::now();
  if (!nova.Init(rows.data(), static_cast<uint32_t>(rows.size()), job.MaxCombinations, job.Alpha, 28000,
                 20700, 100)) {
    std::printf("%5d%s  Init failed\n", job.Rows, job.SmallParts ? "s" : " ");
    return;
  }
  const int32_t result = nova.GenSol();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%5d%s %6u %6.3f %9.3f %5d %7zu %4d %-28s %8.1f %9.1f %5d\n", job.Rows,
              job.SmallParts ? "s" : " ", job.MaxCombinations, job.Alpha, seconds, nova.GetGeneration(),
              nova.GetPool().size(), result, nova.StopReasonText().toUtf8().constData(), longestGapMs,
              usage.ru_maxrss / 1024.0, nova.GetPool().front().pi);
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  std::vector<BenchJob> jobs;
  for (int rows : {5, 20, 100, 1000}) {
    if (quick && rows > 20)
      continue;
    for (uint32_t max : {20000u, 40000u}) {
      // The 1,000-row job checks memory at the largest limit only.
      if (rows == 1000 && max != 40000)
        continue;
      for (float alpha : {0.001f, 0.01f})
        jobs.push_back({rows, max, alpha, false});
    }
  }
  if (!quick) {
    for (int rows : {20, 1000})
      for (float alpha : {0.01f, 0.2f})
        jobs.push_back({rows, 40000, alpha, true});
  }
  std::printf("%6s %6s %6s %9s %5s %7s %4s %-28s %8s %9s %5s\n", "rows", "max", "alpha", "time s", "gens",
              "pool", "code", "stop reason", "gap ms", "peak MB", "pi");
  std::fflush(stdout);
  for (const BenchJob& job : jobs) {
    const pid_t child = fork();
    if (child == 0) {
      RunJob(job);
      std::fflush(stdout);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::printf("%5d%s  child failed (status %d)\n", job.Rows, job.SmallParts ? "s" : " ", status);
  }
  return 0;
}
