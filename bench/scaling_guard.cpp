// Scaling guard: every family of long texts (bench/families.hpp: the sweep's
// families, lists of counts and counted nouns, long numbers in groups, every
// row of tests/cases/pathological.tsv) through every text entry point of the
// core, at a small and a large size (64 KB and 512 KB unless told). It fails
// when the time of a call grows faster than its text: when the large call
// takes more than `limit` times the size ratio (3 x 8 = 24 by default) times
// the small call, when a call crashes, or when a call passes its cap.
//
// What it measures, and why it cannot pass by luck: the processor time of
// the calling thread (not wall time, so other processes on the machine do
// not count), the best of three runs at the small size and of up to three at
// the large, each run repeating a fast call until it lasts 10 ms; memory a
// call frees is kept for the next, so that page faults do not weigh on the
// large text alone. Noise on a loaded machine (shared caches, interrupts)
// only ever adds processor time; the best of three small runs is the least
// inflated, so noise can make a linear family fail (the reruns of the large
// size, and a second measure at the end with nothing else of ours running,
// absorb that), but it cannot take a quadratic family's large run below its
// own work: a quadratic family has a ratio near 64, over 2.5 times the
// limit. The limit leaves room for calls bound by memory rather than by
// work: the uncertainty report on "a." repeated (a span every two bytes)
// costs more a byte as its tables outgrow the caches, 16 to 20 times alone,
// up to 25 with seven other measures running.
// The quadratic walks found so far were hand-written byte loops (a scan back
// from every count, a run up to the next space taken and hashed), which a
// count of the bytes handed to the regex engine does not see: hence time,
// with a wide margin, rather than a count of work.
//
// Every measure runs in a child process of its own, so a crash (a deep
// recursion overflows the stack) is reported as such, and a call that runs
// long is stopped by a processor-time alarm: at twice the limit over the
// small call (a ratio of 48, beyond any noise), and at `cap` seconds for any
// call, so a quadratic family fails in seconds, not minutes. normalize under
// the default preset comes first; the other entry points of a family are
// measured once it has passed there.
//
// Usage: scaling_guard [--corpus FILE] [--small BYTES] [--large BYTES] [--limit FACTOR] [--cap SECONDS]
//                      [--jobs N] [--only TEXT] [--failed-to FILE]
//        scaling_guard --write-inputs DIR [--corpus FILE] [--small BYTES] [--large BYTES] [--only TEXT]
// Prints one line a measure (an entry point on a family), the failures again
// at the end, and with --failed-to the names of the failed families to FILE;
// exits 1 when anything failed. --write-inputs writes each family's two
// texts (DIR/<n>.small, DIR/<n>.large, their names in DIR/families.tsv) for
// the same measure through Python (tools/scaling_guard.py runs both).

#include <malloc.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench.hpp"
#include "families.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/pipeline.hpp"
#include "kestrin/uncertainty.hpp"
#include "pallaso/sentences.hpp"
#include "pallaso/tokens.hpp"

namespace {

struct Settings {
  std::string corpus = ORVELA_CORPUS;
  std::size_t small = 64 * 1024;
  std::size_t large = 512 * 1024;
  double limit = 3;  // times the ratio of the sizes
  double cap = 10;     // processor seconds of any one call
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::string only;
  std::string write_inputs;
  std::string failed_to;
};

// One text entry point; returns the size of its result, so that nothing
// can drop the work.
struct Entry {
  std::string name;
  std::function<std::size_t(std::string_view)> call;
};

std::vector<Entry> entries(const std::vector<bench::Variant>& variants) {
  std::vector<Entry> out;
  for (const bench::Variant& v : variants) {
    out.push_back({"normalize " + v.name,
                   [&o = v.options](std::string_view t) { return kestrin::normalize_with(t, o).size(); }});
  }
  out.push_back({"flag_uncertain", [](std::string_view t) { return kestrin::flag_uncertain_impl(t).size(); }});
  out.push_back({"split_sentences", [](std::string_view t) { return pallaso::split_sentences(t).size(); }});
  out.push_back({"tokenize", [](std::string_view t) { return pallaso::tokenize(t).size(); }});
  out.push_back({"normalize_abbreviations", [](std::string_view t) { return kestrin::normalize_abbreviations(t).size(); }});
  out.push_back({"expand_abbreviations", [](std::string_view t) { return kestrin::expand_abbreviations(t).size(); }});
  out.push_back({"transliterate_to_cyrillic", [](std::string_view t) { return kestrin::transliterate_to_cyrillic(t).size(); }});
  return out;
}

// Sets the processor-time alarm of this process: SIGPROF, whose default
// action ends it, after `seconds` more seconds of processor time; 0 clears
// it.
void alarm_after(double seconds) {
  itimerval t{};
  t.it_value.tv_sec = static_cast<time_t>(seconds);
  t.it_value.tv_usec = static_cast<suseconds_t>((seconds - std::floor(seconds)) * 1e6);
  setitimer(ITIMER_PROF, &t, nullptr);
}

// Processor seconds of one call of `e` on `text`, the best of `runs` runs of
// `reps` calls each, each run stopped at `cap_per_call` seconds a call.
// With `enough` the runs stop at the first at or under it.
double best_per_call(const Entry& e, std::string_view text, int runs, int reps, double cap_per_call, int out,
                     const char* size_name, double enough = 0) {
  double best = 1e300;
  for (int run = 0; run < runs && best > enough; ++run) {
    dprintf(out, "cap %s %.6f\n", size_name, cap_per_call);
    alarm_after(cap_per_call * reps + 0.02);  // the alarm ticks in steps of a few ms
    std::size_t sink = 0;
    const double begin = bench::thread_cpu_seconds();
    for (int k = 0; k < reps; ++k) sink += e.call(text);
    best = std::min(best, (bench::thread_cpu_seconds() - begin) / reps);
    alarm_after(0);
    dprintf(out, "%s %.9f %zu\n", size_name, best, sink);
  }
  return best;
}

// The child's side: a warm call on the small text, the small size timed,
// then the large one, each result written as a line to `out`.
[[noreturn]] void measure(const Entry& e, std::string_view small, std::string_view large, const Settings& s,
                          int out) {
  std::signal(SIGPROF, SIG_DFL);
  dprintf(out, "cap small %.6f\n", s.cap);
  alarm_after(s.cap);
  const double begin = bench::thread_cpu_seconds();
  e.call(small);
  const double warm = std::max(bench::thread_cpu_seconds() - begin, 1e-7);
  alarm_after(0);
  constexpr double RUN = 0.01;  // seconds a timed run lasts at least
  const int reps = static_cast<int>(std::clamp(std::ceil(RUN / warm), 1.0, 10000.0));
  const double size_ratio = static_cast<double>(large.size()) / static_cast<double>(small.size());
  const double t_small = best_per_call(e, small, 3, reps, s.cap, out, "small");
  const double bound = s.limit * size_ratio * t_small;
  const int large_reps = static_cast<int>(std::max(1.0, std::ceil(reps / size_ratio)));
  best_per_call(e, large, 3, large_reps, std::min(s.cap, 2 * bound), out, "large", bound);
  std::_Exit(0);
}

struct Job {
  std::size_t family;
  std::size_t entry;
  // A measure taken again, alone, after the others: the best small and
  // large times of the first measure, to be bettered.
  bool again = false;
  double best[2] = {1e300, 1e300};
};

struct Running {
  Job job;
  int from_child;
};

struct Texts {
  std::string small, large;
};

// A measure passed; failed on its ratio alone, which is measured again,
// alone, once the others are done (while others run, a call on a large text
// loses more time to the caches they share than one on a small text); or
// failed outright: a crash, or a call past its cap.
enum class Verdict { Pass, Ratio, Fail };

// What a child wrote and how it ended, as one line of the report; `best`
// holds the best small and large times of an earlier measure, and gets the
// best of both.
Verdict judge(const std::string& said, int status, double size_ratio, const Settings& s, double best[2],
              std::string& line) {
  double t[2] = {-1, -1}, cap[2] = {0, 0};
  char name[16];
  double value = 0;
  std::size_t sink = 0;
  for (std::size_t at = 0; at < said.size();) {
    const std::size_t end = std::min(said.find('\n', at), said.size());
    const std::string l = said.substr(at, end - at);
    at = end + 1;
    if (std::sscanf(l.c_str(), "cap %15s %lf", name, &value) == 2) {
      cap[std::strcmp(name, "large") == 0] = value;
    } else if (std::sscanf(l.c_str(), "%15s %lf %zu", name, &value, &sink) == 3) {
      t[std::strcmp(name, "large") == 0] = value;
    }
  }
  char buffer[256];
  const double limit = s.limit * size_ratio;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGPROF) {
    const bool at_large = t[0] >= 0;
    std::snprintf(buffer, sizeof buffer, "FAIL  a %s call ran past its cap of %.2f s%s", at_large ? "large" : "small",
                  cap[at_large], at_large && cap[1] < s.cap ? " (a ratio over twice the limit)" : "");
    line = buffer;
    return Verdict::Fail;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::snprintf(buffer, sizeof buffer, "FAIL  crashed (%s) at the %s size",
                  WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit status", t[0] >= 0 ? "large" : "small");
    line = buffer;
    return Verdict::Fail;
  }
  for (int k : {0, 1}) t[k] = best[k] = std::min(best[k], t[k]);
  const double ratio = t[1] / t[0];
  const bool ok = ratio <= limit;
  std::snprintf(buffer, sizeof buffer, "%s %6.1f  %9.2f ms -> %9.2f ms", ok ? "ok  " : "FAIL", ratio, t[0] * 1e3,
                t[1] * 1e3);
  line = buffer;
  return ok ? Verdict::Pass : Verdict::Ratio;
}

std::string read_all(int fd) {
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  return out;
}

int run_guard(const std::vector<bench::Family>& families, const std::vector<Texts>& texts, const Settings& s) {
  const std::vector<bench::Variant> variants = bench::variants();
  const std::vector<Entry> es = entries(variants);
  // Every table a call builds on first use, built here once rather than in
  // every child.
  for (const Entry& e : es) {
    e.call("Київ 5 км, 12.03.2024, $5, ivan@mail.ua, 1.1.1.1, XIV ст., 1 000 грн, 12:30, т.д. Hello");
    for (const bench::Family& fam : families) e.call(bench::input_of(fam, 512));
  }
  // First normalize under the default preset for every family, the entry
  // point most texts take; the other entry points of a family only once it
  // has passed there, so that a family already failed costs no more time.
  std::deque<Job> jobs;
  for (std::size_t f = 0; f < families.size(); ++f) jobs.push_back({f, 0});
  std::printf("scaling guard: %zu families x %zu entry points at %zu and %zu bytes; a failure is a ratio over %.1f,"
              " a crash, or a call past its cap (%.0f s, or a ratio of %.1f)\n",
              families.size(), es.size(), s.small, s.large,
              s.limit * static_cast<double>(s.large) / static_cast<double>(s.small), s.cap,
              2 * s.limit * static_cast<double>(s.large) / static_cast<double>(s.small));
  std::map<pid_t, Running> running;
  std::vector<std::string> failures;
  std::set<std::string> failed_families;
  std::vector<Job> later;
  std::size_t measures = 0, at_once = s.jobs;
  const auto begin = bench::Clock::now();
  while (!jobs.empty() || !running.empty() || !later.empty()) {
    if (jobs.empty() && running.empty()) {
      jobs.assign(later.begin(), later.end());
      later.clear();
      at_once = 1;
    }
    while (!jobs.empty() && running.size() < at_once) {
      const Job job = jobs.front();
      jobs.pop_front();
      int pipe_ends[2];
      if (pipe(pipe_ends) != 0) return std::perror("pipe"), 2;
      std::fflush(stdout);
      const pid_t pid = fork();
      if (pid < 0) return std::perror("fork"), 2;
      if (pid == 0) {
        close(pipe_ends[0]);
        measure(es[job.entry], texts[job.family].small, texts[job.family].large, s, pipe_ends[1]);
      }
      close(pipe_ends[1]);
      running[pid] = {job, pipe_ends[0]};
    }
    int status = 0;
    const pid_t pid = wait(&status);
    if (pid < 0) return std::perror("wait"), 2;
    const auto found = running.find(pid);
    if (found == running.end()) continue;
    const Running r = found->second;
    running.erase(found);
    ++measures;
    const std::string said = read_all(r.from_child);
    close(r.from_child);
    const Texts& t = texts[r.job.family];
    std::string line;
    Job job = r.job;
    const Verdict v = judge(said, status, static_cast<double>(t.large.size()) / static_cast<double>(t.small.size()),
                            s, job.best, line);
    line += "  " + es[r.job.entry].name + "  |  " + families[r.job.family].name;
    if (r.job.again) line += "  (measured again)";
    if (v == Verdict::Ratio && !r.job.again) {
      std::printf("%s  (to be measured again)\n", line.c_str());
      job.again = true;
      later.push_back(job);
      continue;
    }
    std::printf("%s\n", line.c_str());
    if (v != Verdict::Pass) {
      failures.push_back(line);
      failed_families.insert(families[r.job.family].name);
    } else if (r.job.entry == 0) {
      for (std::size_t e = 1; e < es.size(); ++e) jobs.push_back({r.job.family, e});
    }
  }
  std::printf("scaling guard: %zu measures in %.0f s; %zu failed, in %zu families (the other entry points of a family"
              " that failed under normalize default are not measured)\n",
              measures, bench::seconds_since(begin), failures.size(), failed_families.size());
  std::sort(failures.begin(), failures.end());
  for (const std::string& f : failures) std::printf("  %s\n", f.c_str());
  if (!s.failed_to.empty()) {
    std::ofstream out(s.failed_to, std::ios::binary);
    for (const std::string& name : failed_families) out << name << '\n';
  }
  return failures.empty() ? 0 : 1;
}

int write_inputs(const std::vector<bench::Family>& families, const std::vector<Texts>& texts,
                 const std::string& dir) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  std::ofstream names(fs::path(dir) / "families.tsv", std::ios::binary);
  for (std::size_t f = 0; f < families.size(); ++f) {
    names << f << '\t' << families[f].name << '\n';
    std::ofstream(fs::path(dir) / (std::to_string(f) + ".small"), std::ios::binary) << texts[f].small;
    std::ofstream(fs::path(dir) / (std::to_string(f) + ".large"), std::ios::binary) << texts[f].large;
  }
  return names ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Memory a call frees stays with the process for the next call: otherwise
  // every large block is mapped afresh, and the page faults of a large text
  // (a kernel's work, which grows with the machine's load) outweigh the
  // work of the call itself.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (value == nullptr) {
      std::fprintf(stderr, "scaling_guard: %s needs a value\n", argv[i]);
      return 2;
    }
    ++i;
    if (arg == "--corpus") s.corpus = value;
    else if (arg == "--small") s.small = std::strtoull(value, nullptr, 10);
    else if (arg == "--large") s.large = std::strtoull(value, nullptr, 10);
    else if (arg == "--limit") s.limit = std::atof(value);
    else if (arg == "--cap") s.cap = std::atof(value);
    else if (arg == "--jobs") s.jobs = std::max(1, std::atoi(value));
    else if (arg == "--only") s.only = value;
    else if (arg == "--write-inputs") s.write_inputs = value;
    else if (arg == "--failed-to") s.failed_to = value;
    else {
      std::fprintf(stderr, "scaling_guard: unknown argument %s\n", argv[i - 1]);
      return 2;
    }
  }
  if (s.small == 0 || s.large <= s.small) {
    std::fprintf(stderr, "scaling_guard: --large must be over --small\n");
    return 2;
  }
  std::vector<bench::Family> families;
  std::vector<Texts> texts;
  std::set<std::string> names;
  for (bench::Family& fam : bench::scaling_families(s.corpus, s.large + 1024)) {
    // a case repeated in the table with another count is the same family
    if (fam.name.find(s.only) == std::string::npos || !names.insert(fam.name).second) continue;
    // The large text of a sample is its small text repeated: the start of a
    // long text at two sizes holds different things (a stretch of
    // abbreviations in one, none in the other), and the ratio would measure
    // the text rather than the code.
    std::string small = bench::input_of(fam, s.small);
    std::string large = fam.shape == bench::Shape::Sample ? bench::repeated(small, s.large) : bench::input_of(fam, s.large);
    texts.push_back({std::move(small), std::move(large)});
    families.push_back(std::move(fam));
  }
  if (!std::filesystem::exists(s.corpus)) {
    std::printf("scaling guard: no corpus at %s: its two families are left out\n", s.corpus.c_str());
  }
  if (families.empty()) {
    std::fprintf(stderr, "scaling_guard: no family holds \"%s\"\n", s.only.c_str());
    return 2;
  }
  return s.write_inputs.empty() ? run_guard(families, texts, s) : write_inputs(families, texts, s.write_inputs);
}
