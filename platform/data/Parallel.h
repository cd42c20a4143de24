#pragma once
// Work split over threads for the large lists. Header-only.
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace db {

// Threads worth splitting a large list's work over on this machine: its cores, at most 8.
inline int threadsToUse()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return int(cores == 0 ? 1 : cores > 8 ? 8 : cores);
}

// Runs job(0..n-1), job 0 on the caller's thread and the others on threads of their own; a job
// that gets no thread (the system has none to give) runs on the caller's after job 0. Returns
// once all are done, then throws the first failure.
inline void onThreads(int n, const std::function<void(int)>& job)
{
    std::vector<std::exception_ptr> failed(static_cast<size_t>(n > 0 ? n : 1));
    const auto run = [&](int i) {
        try {
            job(i);
        } catch (...) {
            failed[static_cast<size_t>(i)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::vector<int> here;
    for (int i = 1; i < n; ++i) {
        try {
            threads.emplace_back(run, i);
        } catch (const std::system_error&) {
            here.push_back(i);
        }
    }
    if (n > 0)
        run(0);
    for (int i : here)
        run(i);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& e : failed)
        if (e)
            std::rethrow_exception(e);
}

}  // namespace db
