#include "kestrin/fuzzy_match.hpp"

#include <algorithm>

#include "kestrin/text.hpp"

namespace kestrin {
namespace {

std::u32string to_code_points(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out += next_cp(s, i);
  return out;
}

// Separators and signs that carry no sound of their own.
bool is_dropped(char32_t c) {
  switch (c) {
    case U'\t': case U' ': case U'\'': case U'-': case U'`': case 0:
    case 0x02BC: case 0x2011: case 0x2013: case 0x2014: case 0x2019:
    case U'ъ': case U'Ъ': case U'ь': case U'Ь':
      return true;
    default:
      return false;
  }
}

// Lower-cases A-Z and А-Я, then folds letters that sound alike.
char32_t fold(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0x0410 && c <= 0x042F)) c += 32;
  switch (c) {
    case U'о': case U'я': return U'а';
    case U'ы': case U'і': case U'ї': case U'І': case U'Ї': return U'и';
    case U'э': case U'є': case U'Є': return U'е';
    case U'ю': return U'у';
    case U'ё': return U'о';
    case U'ґ': case U'Ґ': return U'г';
    default: return c;
  }
}

// The nearest candidate within a bound, remembering ties at the best distance.
class Nearest {
 public:
  explicit Nearest(unsigned bound) : bound_(bound) {}

  // Offers candidate `index` at `distance`; true when it wins outright (distance 0).
  bool offer(size_t index, unsigned distance) {
    if (distance > bound_) return false;
    if (distance == 0 || best_ == NONE || distance < distance_) {
      best_ = index;
      distance_ = distance;
      tie_ = false;
      return distance == 0;
    }
    if (distance == distance_) tie_ = true;
    return false;
  }

  std::optional<size_t> winner() const {
    if (tie_ || best_ == NONE) return std::nullopt;
    return best_;
  }
  unsigned distance() const { return distance_; }

 private:
  static constexpr size_t NONE = static_cast<size_t>(-1);
  unsigned bound_;
  size_t best_ = NONE;
  unsigned distance_ = 0;
  bool tie_ = false;
};

}  // namespace

std::string canonical_key(std::string_view word) {
  std::string out;
  out.reserve(word.size());
  char32_t last = 0;
  bool any = false;
  for (char32_t c : to_code_points(word)) {
    if (is_dropped(c)) continue;
    char32_t folded = fold(c);
    if (any && folded == last) continue;
    append_cp(out, folded);
    last = folded;
    any = true;
  }
  return out;
}

unsigned fuzzy_bound(std::size_t characters) { return characters < 5 ? 1 : 2; }

unsigned bounded_damerau_levenshtein(std::u32string_view a, std::u32string_view b, unsigned bound) {
  size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > bound) return bound + 1;
  std::vector<unsigned> rows(3 * (b.size() + 1));
  unsigned* two_back = rows.data();
  unsigned* previous = two_back + b.size() + 1;
  unsigned* current = previous + b.size() + 1;
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<unsigned>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<unsigned>(i);
    unsigned row_min = current[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      unsigned cost = a[i - 1] == b[j - 1] ? 0 : 1;
      unsigned cell = std::min({previous[j - 1] + cost, current[j - 1] + 1, previous[j] + 1});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        cell = std::min(cell, two_back[j - 2] + 1);
      current[j] = cell;
      row_min = std::min(row_min, cell);
    }
    if (row_min > bound) return bound + 1;
    std::swap(two_back, previous);  // the old previous row becomes two rows back
    std::swap(previous, current);   // and the row just filled the previous one
  }
  return previous[b.size()];
}

std::optional<FuzzyHit> best_fuzzy_match(std::string_view word,
                                          std::span<const std::string_view> keys) {
  std::u32string target = to_code_points(word);
  unsigned bound = fuzzy_bound(target.size());
  Nearest nearest(bound);
  for (size_t k = 0; k < keys.size(); ++k) {
    unsigned d = bounded_damerau_levenshtein(target, to_code_points(keys[k]), bound);
    if (nearest.offer(k, d)) break;
  }
  auto winner = nearest.winner();
  if (!winner) return std::nullopt;
  return FuzzyHit{keys[*winner], nearest.distance()};
}

std::optional<Resolved> resolve(std::string_view word, std::span<const FuzzyEntry> entries) {
  std::string lowered = lower_text(word);
  std::string key = canonical_key(word);

  std::vector<std::string> keys;  // canonical key of each entry
  keys.reserve(entries.size());
  for (const auto& entry : entries) {
    if (entry.first == lowered) return Resolved{entry.second, MatchQuality::Exact};
    keys.push_back(canonical_key(entry.first));
  }

  auto same = std::count(keys.begin(), keys.end(), key);
  if (same == 1) {
    size_t at = static_cast<size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    return Resolved{entries[at].second, MatchQuality::Canonical};
  }

  std::u32string target = to_code_points(key);
  unsigned bound = fuzzy_bound(target.size());
  Nearest nearest(bound);
  for (size_t k = 0; k < keys.size(); ++k) {
    if (nearest.offer(k, bounded_damerau_levenshtein(target, to_code_points(keys[k]), bound))) break;
  }
  auto winner = nearest.winner();
  if (!winner) return std::nullopt;
  // Entries sharing the winner's canonical key tie with it unless it won at
  // distance 0, where the first of them is chosen: the winner itself.
  return Resolved{entries[*winner].second, MatchQuality::Fuzzy};
}

}  // namespace kestrin
