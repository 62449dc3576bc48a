// Writes a synthetic page for the asset benchmarks: <dir>/index.html and
// <dir>/assets/index-synthetic.js, a script of about <bytes> bytes of
// minified-JavaScript-like text.
//
//   make_synthetic_page <dir> <bytes>
//
// The script is made from a fixed pseudo-random sequence, so every build
// gets the same bytes. Its identifiers, literals and statement shapes repeat
// about as often as a bundled library's do, so Brotli (quality 11) shrinks it
// roughly 4 to 5 times, like real bundles, rather than to almost nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Xorshift generator on 64 bits of state. The state must never be zero, because shifts and XORs of
// zero give zero again and the sequence would stick there; hence the nonzero start value. Each
// draw advances this one state, so adding or removing a draw anywhere changes everything generated
// after it.
class Random {
 public:
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Gives 0 to n - 1; n must not be zero, as it is the divisor.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  // Small indices far more often than large ones, like names in real code.
  std::size_t skewed(std::size_t n) {
    // u lies in [0, 1), and cubing it pulls it towards zero. With n = 300, u = 0.5 gives 0.125 *
    // 300 = 37.5, so index 37: half of the draws land on the first 38 entries.
    const double u = static_cast<double>(next() % 1000000) / 1000000.0;
    return static_cast<std::size_t>(u * u * u * static_cast<double>(n)) % n;
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

// The length is drawn from min_len to max_len inclusive, so max_len must not be smaller than
// min_len. Names are not checked for duplicates.
std::string make_name(Random& r, std::size_t min_len, std::size_t max_len) {
  // No digits here, since a JavaScript identifier cannot begin with one.
  static const char kFirst[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_$";
  static const char kRest[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  // The - 1 leaves out the string literal's terminating NUL.
  std::string s(1, kFirst[r.below(sizeof kFirst - 1)]);
  const std::size_t len = min_len + r.below(max_len - min_len + 1);
  while (s.size() < len) s += kRest[r.below(sizeof kRest - 1)];
  return s;
}

// Returns exactly target + 1 bytes: the text cut to target, then a newline.
std::string make_script(std::size_t target) {
  Random r;
  std::vector<std::string> locals, members, words;
  for (int i = 0; i < 300; ++i) locals.push_back(make_name(r, 1, 3));
  for (int i = 0; i < 600; ++i) members.push_back(make_name(r, 3, 14));
  for (int i = 0; i < 800; ++i) words.push_back(make_name(r, 2, 10));
  auto local = [&] { return locals[r.skewed(locals.size())]; };
  auto member = [&] { return members[r.skewed(members.size())]; };
  // A quoted string of one to six words. The words hold only letters, digits, '_' and '$', so
  // nothing needs escaping.
  auto text = [&] {
    std::string s(1, '"');
    const std::size_t n = 1 + r.below(6);
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) s += ' ';
      s += words[r.skewed(words.size())];
    }
    s += '"';
    return s;
  };
  // One number in four is drawn from 0 to 99999, the others from 0 to 63.
  auto number = [&] { return std::to_string(r.below(4) == 0 ? r.below(100000) : r.below(64)); };
  auto expr = [&] {
    switch (r.below(7)) {
      case 0:
        return local() + "." + member() + "(" + local() + "," + number() + ")";
      case 1:
        return local() + "[" + text() + "]";
      case 2:
        return local() + "&&" + local() + "." + member();
      case 3:
        return std::string("(") + local() + "+" + number() + ")*" + local();
      case 4:
        return text();
      case 5:
        return std::string("{") + member() + ":" + local() + "," + member() + ":" + text() + "}";
      default:
        return std::string("new ") + member() + "(" + local() + ")";
    }
  };

  std::string out = "/* synthetic bundle for benchmarks */\n";
  std::vector<std::string> seen;  // earlier statements, some of which recur
  while (out.size() < target) {
    // The empty test must come first: skewed() would divide by zero on an empty list. Afterwards
    // about 35 in 100 rounds repeat a statement, mostly one of the earliest, and do not store it
    // again.
    if (!seen.empty() && r.below(100) < 35) {
      out += seen[r.skewed(seen.size())];
      continue;
    }
    std::string stmt;
    switch (r.below(6)) {
      case 0:
        stmt += "function " + member() + "(" + local() + "," + local() + "){const " + local() +
                "=" + expr() + ";if(" + expr() + ")return " + expr() + ";return " + local() + "}";
        break;
      case 1:
        stmt += "const " + member() + "=" + expr() + ";";
        break;
      case 2:
        stmt += "class " + member() + " extends " + member() + "{constructor(" + local() +
                "){super(" + local() + ");this." + member() + "=" + expr() + "}" + member() +
                "(){return this." + member() + "}}";
        break;
      case 3:
        stmt += "for(let " + local() + "=0;" + local() + "<" + number() + ";" + local() + "++)" +
                local() + "." + member() + "(" + expr() + ");";
        break;
      case 4:
        stmt += "export{" + member() + " as " + local() + "};";
        break;
      default:
        stmt += local() + "." + member() + "=" + expr() + ";";
        break;
    }
    // Added before the statement is stored, so its repeats carry the line break too.
    if (r.below(8) == 0) stmt += "\n";
    out += stmt;
    seen.push_back(std::move(stmt));
  }
  // The loop stops at or past the target, so the last statement may be cut in the middle.
  out.resize(target);
  out += "\n";
  return out;
}

bool write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_synthetic_page <dir> <bytes>\n");
    return 1;
  }
  const fs::path dir = argv[1];
  const std::size_t bytes = std::strtoull(argv[2], nullptr, 10);
  std::error_code ec;
  // With the error code overload a failure is reported through ec instead of thrown; directories
  // that already exist are no error.
  fs::create_directories(dir / "assets", ec);
  // Evaluation stops at the first failure, so the script is generated only once the page is
  // written. One byte is held back for make_script's final newline: 1000 asks for 999 and gives
  // 1000. The test also keeps 0 - 1 from wrapping round to a huge size.
  const bool ok =
      !ec &&
      write(dir / "index.html",
            "<!doctype html><html><head><meta charset=\"UTF-8\"><title>bench</title>"
            "<script type=\"module\" src=\"/assets/index-synthetic.js\"></script></head>"
            "<body><div id=\"root\"></div></body></html>\n") &&
      write(dir / "assets" / "index-synthetic.js", make_script(bytes > 1 ? bytes - 1 : 1));
  if (!ok) {
    std::fprintf(stderr, "make_synthetic_page: cannot write %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
