/*
 * Exposes the updater core as three commands, each run on a worker thread so that network and disk
 * work does not block the caller. Every handler holds the core through a shared pointer, which
 * keeps it alive for a detached thread still using it. The commands are separate: check answers
 * what it found, download reports its progress through events, and install starts when the page
 * asks for it.
 */
#include "services/updater_service.hpp"

#include "services/service_args.hpp"

namespace velmarind::services {
using nlohmann::json;

void install_updater(bridge::Service& service, std::shared_ptr<updater::Updater> core, bridge::EmitEvent emit) {
  // An update killed at the swap left its staging folder; this start clears it.
  service.on_init([core]() -> Result<void> {
    core->remove_leftovers();
    return {};
  });

  service.on("check", [core](const bridge::ServiceCall&, bridge::Respond respond) {
    answer_in_background(std::move(respond), [core]() -> Result<json> {
      auto found = core->check();
      if (!found) return Error{found.error()};
      // Two layers are unwrapped: an outer failure becomes an error, while an empty inner value
      // means there is nothing to offer and answers null.
      if (!found.value()) return json(nullptr);
      const auto& u = *found.value();
      return json{{"version", u.version}, {"currentVersion", u.current_version}, {"notes", u.notes},
                  {"pubDate", u.pub_date}};
    });
  });

  service.on("download", [core, emit](const bridge::ServiceCall&, bridge::Respond respond) {
    answer_in_background(std::move(respond), [core, emit]() -> Result<json> {
      // The callbacks below capture by reference, so they are valid only until this lambda
      // returns; the core must not keep them after download ends.
      updater::DownloadEvents events;
      events.started = [&](std::optional<std::uint64_t> length) {
        emit(kUpdaterDownloadEvent,
             json{{"event", "Started"}, {"data", {{"contentLength", length ? json(*length) : json(nullptr)}}}});
      };
      events.progress = [&](std::uint64_t n) {
        emit(kUpdaterDownloadEvent, json{{"event", "Progress"}, {"data", {{"chunkLength", n}}}});
      };
      events.finished = [&] { emit(kUpdaterDownloadEvent, json{{"event", "Finished"}}); };
      auto done = core->download(events);
      if (!done) return Error{done.error()};
      return json(nullptr);
    });
  });

  service.on("install", [core](const bridge::ServiceCall&, bridge::Respond respond) {
    answer_in_background(std::move(respond), [core]() -> Result<json> {
      auto done = core->install();
      if (!done) return Error{done.error()};
      return json(nullptr);
    });
  });
}

}  // namespace velmarind::services
