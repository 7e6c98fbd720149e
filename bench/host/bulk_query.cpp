// The C++-only side of the bulk-read benchmark: the same db_query the page
// sends, on the same database, answered as the JSON text the bridge carries
// (rows are written straight to text on both sides).
// usage: bulk_query <repeats>   (XDG_DATA_HOME names the data folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "db/db.hpp"

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 5;
  velmarind::db::DbState state;
  if (auto r = velmarind::db::db_init(state, std::nullopt); !r) {
    std::fprintf(stderr, "db_init: %s\n", r.error().c_str());
    return 1;
  }
  std::vector<double> ms;
  std::size_t rows = 0;
  for (int i = -1; i < repeats; ++i) {  // run -1 warms up and is not timed
    const auto t0 = std::chrono::steady_clock::now();
    auto answer = velmarind::db::db_query_json(state, "SELECT * FROM ledger", nlohmann::json::array());
    if (!answer) {
      std::fprintf(stderr, "db_query: %s\n", answer.error().c_str());
      return 1;
    }
    if (i < 0) rows = nlohmann::json::parse(answer.value()).size();  // untimed check of the text
    if (i >= 0) ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("{\"rows\": %zu, \"median_ms\": %.3f}\n", rows, ms[ms.size() / 2]);
  return 0;
}
