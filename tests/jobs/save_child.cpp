// A save stopped at one of its steps, for tests/jobs/save_steps_test.cpp:
//   save_child SOURCE FOLDER STEP MARKER
// reads the job at SOURCE and saves it as FOLDER/道路.rwjob; at the STEP-th
// step of its writing (jobs/job_io.h, WriteStep) it writes MARKER and waits
// there to be killed. Exit 3: the save ended before that step; 1: it failed;
// 2: SOURCE could not be read.

#include "jobs/job_io.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

int stopAt = 0;
int steps = 0;
std::string marker;

void stopHere(roadworks::WriteStep, const std::string &)
{
    if (++steps != stopAt)
        return;
    std::ofstream(marker) << steps << '\n';
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    const roadworks::JobRead read = roadworks::loadJob(argv[1]);
    if (!read.job)
        return 2;
    stopAt = std::atoi(argv[3]);
    marker = argv[4];
    roadworks::setWriteStepHook(stopHere);
    const std::string failure = roadworks::saveJob(*read.job, std::string(argv[2]) + "/道路.rwjob");
    return failure.empty() ? 3 : 1;
}
