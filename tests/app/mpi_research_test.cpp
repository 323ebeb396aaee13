// velmo --batch --mpi under mpirun: the result file of any number of
// ranks is the one of a run on one thread; a rank lost in the middle
// leaves a file that a rerun completes to the same bytes; a model file
// that differs between ranks and a rank whose compile fails end the job
// with rank 0's message.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string err;
};

// Runs `command` in the shell in `dir`, standard error kept.
Outcome shell(const fs::path& dir, const std::string& command) {
  const std::string err = (dir / "stderr.txt").string();
  const std::string line = "cd '" + dir.string() + "' && " + command + " > /dev/null 2> '" + err + "'";
  const int status = std::system(line.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::readFileText(err)};
}

// CI runs as root, where Open MPI starts nothing unless told it may.
// Its topology library also opens every X display from :0 to :9 to look
// for graphics cards; the window tests running alongside start and stop
// private X servers there, and one that goes away during that probe
// ends mpirun with "X connection broken". The probe is switched off.
void prepareMpiEnvironment() {
  ::setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 0);
  ::setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 0);
  ::setenv("HWLOC_COMPONENTS", "-gl", 1);
}

std::string mpirun(const std::string& ranks, const std::string& args) {
  prepareMpiEnvironment();
  return std::string(VELMO_MPIRUN) + " " + ranks + " " + VELMO_PROGRAM + " --batch --mpi " + args;
}

std::string sequential(const std::string& args) { return std::string(VELMO_PROGRAM) + " --batch " + args; }

// A directory with copies of the given fixtures.
void copyFixtures(const test::TempDir& dir, std::initializer_list<const char*> names) {
  for (const char* name : names) fs::copy_file(test::fixturePath(std::string("app/mpi/") + name), dir / name);
}

TEST(MpiResearchTest, AnyNumberOfRanksWritesTheFileOfOneThread) {
  test::TempDir dir;
  copyFixtures(dir, {"STUDY.MOD"});
  ASSERT_EQ(shell(dir.path(), sequential("--jobs 1 STUDY.MOD")).code, 0);
  const auto expected = test::readFileBytes(dir / "STUDY.RSH");
  struct Case {
    const char* ranks;
    const char* jobs;
  };
  for (const Case& c : {Case{"-n 1", "1"}, Case{"-n 3", "2"}, Case{"-n 4 --oversubscribe", "1"}}) {
    SCOPED_TRACE(c.ranks);
    fs::remove(dir / "STUDY.RSH");
    const Outcome run = shell(dir.path(), mpirun(c.ranks, std::string("--jobs ") + c.jobs + " STUDY.MOD"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");  // no rank says anything
    EXPECT_EQ(test::readFileBytes(dir / "STUDY.RSH"), expected);
  }
}

// The pid of the process of `rank` among the children of `parent`.
pid_t rankProcess(pid_t parent, int rank) {
  const std::string wanted = "OMPI_COMM_WORLD_RANK=" + std::to_string(rank);
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2 || ppid != parent) continue;
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    for (std::string item; std::getline(environ, item, '\0');) {
      if (item == wanted) return static_cast<pid_t>(std::stoi(name));
    }
  }
  return 0;
}

TEST(MpiResearchTest, ALostRankLeavesAFileThatARerunCompletes) {
  test::TempDir dir;
  copyFixtures(dir, {"SLOW.MOD"});
  ASSERT_EQ(shell(dir.path(), sequential("--jobs 4 --table SLOW.MOD")).code, 0);
  const auto expected = test::readFileBytes(dir / "SLOW.RSH");
  const std::string expectedTable = test::readFileText(dir / "SLOW.RSH.txt");
  fs::remove(dir / "SLOW.RSH");
  fs::remove(dir / "SLOW.RSH.txt");

  // mpirun in the background; rank 1 killed once rank 0 has saved a part.
  const pid_t job = ::fork();
  ASSERT_GE(job, 0);
  if (job == 0) {
    ::chdir(dir.path().c_str());
    std::freopen("/dev/null", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    ::execl("/bin/sh", "sh", "-c", ("exec " + mpirun("-n 3", "--jobs 1 SLOW.MOD")).c_str(), nullptr);
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  pid_t rank1 = 0;
  while (std::chrono::steady_clock::now() < deadline && (rank1 == 0 || !fs::exists(dir / "SLOW.RSH"))) {
    if (rank1 == 0) rank1 = rankProcess(job, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(rank1, 0);
  ASSERT_TRUE(fs::exists(dir / "SLOW.RSH"));
  ::kill(rank1, SIGKILL);
  int status = 0;
  ::waitpid(job, &status, 0);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string err = test::readFileText(dir / "stderr.txt");
  EXPECT_NE(err.find("velmo: the job was ended"), std::string::npos) << err;
  const auto partial = test::readFileBytes(dir / "SLOW.RSH");
  EXPECT_LT(partial.size(), expected.size());  // killed in the middle

  // The rerun computes the missing nodes and ends with the file of the run
  // that was never interrupted, node for node and byte for byte.
  const Outcome rerun = shell(dir.path(), mpirun("-n 3", "--jobs 2 --table SLOW.MOD"));
  ASSERT_EQ(rerun.code, 0) << rerun.err;
  EXPECT_EQ(test::readFileText(dir / "SLOW.RSH.txt"), expectedTable);
  EXPECT_EQ(test::readFileBytes(dir / "SLOW.RSH"), expected);
}

// Ranks in directories of their own (mpirun's -wdir) reading MODEL.
std::string twoDirectories(const std::string& model) {
  prepareMpiEnvironment();
  const std::string program = std::string(VELMO_PROGRAM) + " --batch --mpi --jobs 1 " + model;
  return std::string(VELMO_MPIRUN) + " -n 1 -wdir a " + program + " : -n 1 -wdir b " + program;
}

TEST(MpiResearchTest, RanksThatCannotComputeTheModelEndTheJob) {
  test::TempDir dir;
  fs::create_directory(dir / "a");
  fs::create_directory(dir / "b");
  fs::copy_file(test::fixturePath("app/mpi/STUDY.MOD"), dir / "a/STUDY.MOD");
  fs::copy_file(test::fixturePath("app/mpi/SLOW.MOD"), dir / "b/STUDY.MOD");
  const Outcome differs = shell(dir.path(), twoDirectories("STUDY.MOD"));
  EXPECT_EQ(differs.code, 1);
  EXPECT_NE(differs.err.find("velmo: rank 1 reads another STUDY.MOD than rank 0 (the model files differ)"),
            std::string::npos)
      << differs.err;
  EXPECT_FALSE(fs::exists(dir / "a/STUDY.RSH"));

  // The same model, but its protocol only where rank 0 is.
  for (const char* file : {"GAIN.MOD", "GAIN.PRO"}) fs::copy_file(test::fixturePath(std::string("app/mpi/") + file), dir / "a" / file);
  fs::copy_file(test::fixturePath("app/mpi/GAIN.MOD"), dir / "b/GAIN.MOD");
  const Outcome fails = shell(dir.path(), twoDirectories("GAIN.MOD"));
  EXPECT_EQ(fails.code, 1);
  EXPECT_NE(fails.err.find("velmo: rank 1: GAIN.MOD:3:"), std::string::npos) << fails.err;
  EXPECT_FALSE(fs::exists(dir / "a/GAIN.RSH"));
}

}  // namespace
}  // namespace velmo
