/*
 * Checks the text side of the bridge: reading requests, writing replies, wrapping events in a
 * script, and the JSON writer. A request goes through parse_invoke_message, which yields an id, a
 * command and arguments; reply_text later puts the same id beside the answer or error. Most
 * expectations parse the produced text again or compare it with the JSON library's own output, and
 * exact text is spelled out where escaping matters. The event tests follow a name and payload from
 * the service's handler to the window's emitter.
 */
#include <gtest/gtest.h>

#include "bridge/event_service.hpp"
#include "bridge/json_writer.hpp"
#include "bridge/message.hpp"

namespace velmarind::bridge {
namespace {

using nlohmann::json;

// Absent and null `args` both become an empty object. A command that is missing or not a string, a
// request that is not an object, and cut-off or empty text are refused through the result, not by
// an exception.
TEST(InvokeMessage, ReadsTheRequestTheShimSends) {
  struct Case {
    const char* text;
    const char* command;  // nullptr: refused
    const char* args;
  };
  const Case cases[] = {
      {R"({"id":1,"cmd":"db_init","args":{"customDir":"/x"}})", "db_init", R"({"customDir":"/x"})"},
      {R"({"id":2,"cmd":"db_init"})", "db_init", "{}"},
      {R"({"id":3,"cmd":"db_init","args":null})", "db_init", "{}"},
      {R"({"id":4,"cmd":"db_query","args":[1]})", "db_query", "[1]"},  // the dispatcher finds no keys in it
      {R"({"id":5,"cmd":7})", nullptr, nullptr},
      {R"({"id":6})", nullptr, nullptr},
      {R"([1,2])", nullptr, nullptr},
      {R"({"id":7,"cmd":"x")", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    auto m = parse_invoke_message(c.text);
    if (c.command == nullptr) {
      EXPECT_FALSE(m.ok()) << c.text;
      // Refused rows have a null `args`, so they must not reach the parsing below.
      continue;
    }
    ASSERT_TRUE(m.ok()) << c.text;
    EXPECT_EQ(m.value().command, c.command);
    EXPECT_EQ(m.value().args, json::parse(c.args));
  }
}

// Wraps `core` in `levels` pairs of brackets: 3 levels of "[" and "]" around "1" give "[[[1]]]".
// With an empty core the innermost pair is empty but still counts as a level.
std::string nested(std::size_t levels, const std::string& open, const std::string& close, const std::string& core) {
  std::string out;
  for (std::size_t i = 0; i < levels; ++i) out += open;
  out += core;
  for (std::size_t i = 0; i < levels; ++i) out += close;
  return out;
}

// Deep nesting used to overflow the stack when the request was copied and
// answered; the request object itself is the first level.
TEST(InvokeMessage, RefusesRequestsNestedTooDeep) {
  const std::string deep_error = "malformed bridge request: nested deeper than 256 levels";
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  };
  // The request object adds one to each count: 255 arrays in `id` make 256 levels and pass, while
  // 256 arrays make 257 and are refused. Brackets inside a string do not count, and the escaped
  // quote in that row must not be taken for the string's end.
  const Case cases[] = {
      {"id 50,000 deep", R"({"id":)" + nested(50000, "[", "]", "1") + R"(,"cmd":"db_query"})", false},
      {"params 75,000 deep",
       R"({"id":1,"cmd":"db_query","args":{"sql":"SELECT 1","params":)" + nested(75000, "[", "]", "") + "}}", false},
      {"objects 300 deep", R"({"id":1,"cmd":"x","args":)" + nested(300, R"({"a":)", "}", "1") + "}", false},
      {"just over the limit", R"({"id":)" + nested(256, "[", "]", "") + R"(,"cmd":"x"})", false},
      {"at the limit", R"({"id":)" + nested(255, "[", "]", "") + R"(,"cmd":"x"})", true},
      {"brackets inside strings", R"({"id":1,"cmd":"x","args":{"s":")" + std::string(1000, '[') + R"(\"{"}})", true},
      {"many shallow values", R"({"id":1,"cmd":"x","args":{"p":[)" + [] {
         // A thousand small arrays side by side open many brackets but reach only four levels: the
         // request, `args`, `p` and the item. A check that counted openings without closings would
         // refuse this.
         std::string items;
         for (int i = 0; i < 1000; ++i) items += (i ? ",[1]" : "[1]");
         return items;
       }() + "]}}",
       true},
  };
  for (const auto& c : cases) {
    const auto m = parse_invoke_message(c.text);
    if (c.accepted) {
      ASSERT_TRUE(m.ok()) << c.name << ": " << m.error();
      // The accepted request can be answered.
      EXPECT_FALSE(reply_text(m.value().id, Result<json>(json(nullptr))).empty()) << c.name;
    } else {
      ASSERT_FALSE(m.ok()) << c.name;
      EXPECT_EQ(m.error(), deep_error) << c.name;
    }
  }
}

// reply_text takes an answer either as a JSON value or as text that is JSON already. Both must
// give the same reply, so a query can be answered by either path without the page noticing.
TEST(ReplyText, AnswersWrittenAsTextGiveTheSameReplyAsTheirValues) {
  const std::vector<std::pair<json, Result<std::string>>> cases = {
      {json(7), std::string(R"([[1,null,"x"],[2.5,"é"]])")},
      {json("id-\"q\""), std::string("[]")},
      {json(nullptr), std::string(R"({"k":[true,false]})")},
      {json(8), Result<std::string>(fail("near \"SELEC\": syntax error"))},
      {json(9), Result<std::string>(fail(std::string("bad \xff byte")))},
  };
  for (const auto& [id, answer] : cases) {
    // Builds the value form of the same row: a success is parsed from its text, a failure carries
    // its error over unchanged.
    const Result<json> as_value = answer ? Result<json>(json::parse(answer.value())) : Result<json>(fail(answer.error()));
    // The replies are compared as raw text, so the answers in the table are written compactly,
    // without spaces between tokens.
    EXPECT_EQ(reply_text(id, answer), reply_text(id, as_value)) << id;
  }
}

TEST(ReplyText, CarriesTheIdAndEitherTheAnswerOrTheErrorText) {
  auto ok = json::parse(reply_text(json(41), json::array({json::array({1, nullptr, "x"})})));
  EXPECT_EQ(ok, json::parse(R"({"id":41,"ok":true,"value":[[1,null,"x"]]})"));
  auto err = json::parse(reply_text(json(42), Result<json>(fail("Command x not found \"quoted\""))));
  EXPECT_EQ(err, json::parse(R"({"id":42,"ok":false,"error":"Command x not found \"quoted\""})"));
  // Broken UTF-8 in an error text still gives valid JSON.
  auto bad = json::parse(reply_text(json(1), Result<json>(fail(std::string("bad \xff byte")))));
  // json::parse throws on invalid text, so getting this far already shows that the reply was well
  // formed.
  EXPECT_FALSE(bad["ok"].get<bool>());
}

// The samples hold what could break a script: a closing script tag, a line separator, both kinds
// of quotes and a backslash.
TEST(EventScript, PassesAnyTextThroughAsOneStringLiteral) {
  const std::string texts[] = {
      event_text("updater://progress", json{{"chunk", 512}}),
      event_text("x", json("</script><script>alert(1)</script>")),
      event_text("x", json("line\u2028sep \"q\" \\ '")),
  };
  for (const auto& text : texts) {
    const std::string script = deliver_event_script(text);
    const std::string head = "globalThis.__kestrinDeliver(";
    // These two must stop the test on failure, because the lengths used to cut out the literal are
    // right only when both ends are present.
    ASSERT_TRUE(script.starts_with(head)) << script;
    ASSERT_TRUE(script.ends_with(");")) << script;
    // Drops the call's opening and the two closing characters, leaving the argument, which must
    // parse as a single JSON string equal to the event text.
    auto literal = script.substr(head.size(), script.size() - head.size() - 2);
    EXPECT_EQ(json::parse(literal).get<std::string>(), text);
  }
}

TEST(EventService, AcceptsOnlyPlainEventNames) {
  const std::pair<const char*, bool> cases[] = {
      {"updater://progress", true}, {"tap_notification", true}, {"a-b:c/d_9", true},
      {"", false},                  {"a b", false},             {"x<script>", false},
      {"é", false},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(is_valid_event_name(name), valid) << name;
}

TEST(EventService, EmitHandsTheEventToTheWindowsEmitter) {
  ServiceRegistry services;
  std::vector<std::string> seen;
  services.set_emitter([&](std::string event, json payload) { seen.push_back(event + " " + payload.dump()); });
  register_event_service(services);
  // The handler is found by service and then by command name. The full name "plugin:event|emit"
  // passed in the call is the one that appears in error texts.
  const ServiceHandler* emit = services.find("event")->find("emit");
  ASSERT_NE(emit, nullptr);
  std::vector<std::string> errors;
  // Keeps failures only, so a successful emit shows up in `seen` and leaves `errors` as it was.
  auto run = [&](const json& args) {
    (*emit)(ServiceCall{"main", "plugin:event|emit", args}, [&](Result<json> r) {
      if (!r) errors.push_back(r.error());
    });
  };
  run(json{{"event", "ping"}, {"payload", {{"n", 1}}}});
  run(json{{"event", "bare"}});
  run(json{{"event", "no spaces"}});
  run(json::object());
  // Of the four runs, two reach the emitter, the one without a payload with null. The name with a
  // space and the request without a name must not.
  EXPECT_EQ(seen, (std::vector<std::string>{R"(ping {"n":1})", "bare null"}));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "invalid args `event` for command `plugin:event|emit`: command plugin:event|emit missing "
                       "required key event");
}

}  // namespace
}  // namespace velmarind::bridge

namespace velmarind::bridge {
namespace {

TEST(JsonWriter, FewNonAsciiCharactersAreEscapedAndManyAreLeftAlone) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {R"({"k":[1,"plain"]})", R"({"k":[1,"plain"]})"},
      // One two-byte character: escaping pays from five ASCII bytes on.
      {"\"ab\xc3\xa9\"", "\"ab\xc3\xa9\""},
      {"\"abc\xc3\xa9\"", R"("abc\u00e9")"},
      {"[\"\xd1\x8d\xd1\x82\xd0\xb0\xd0\xbf\",\"x\"]", "[\"\xd1\x8d\xd1\x82\xd0\xb0\xd0\xbf\",\"x\"]"},
      {"[\"a long enough ASCII run \xd1\x8d \xe2\x9c\x93 \xf0\x9f\x98\x80\",17]",
       R"(["a long enough ASCII run \u044d \u2713 \ud83d\ude00",17])"},
      // Past the first eight-byte block and in the tail after the last one.
      {"[\"0123456789abcdef\",\"\xc3\xbf\"]", R"(["0123456789abcdef","\u00ff"])"},
  };
  for (const auto& c : cases) {
    // The function rewrites its argument in place, so it gets a copy and the original remains for
    // the comparison.
    std::string text = c.text;
    escape_sparse_non_ascii(text);
    EXPECT_EQ(text, c.expected) << c.text;
    // Empty text is not valid JSON and would make the parser throw. For the other rows, escaped or
    // not, the value must be unchanged.
    if (!c.text.empty()) {
      EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(c.text)) << c.text;
    }
  }
  // A reply carrying a few such characters is plain ASCII.
  const std::string reply = reply_text(nlohmann::json(3), nlohmann::json::array({"padding padding \xe2\x80\xa8 \xc3\xa9"}));
  EXPECT_EQ(reply, R"({"id":3,"ok":true,"value":["padding padding \u2028 \u00e9"]})");
}

// The library's own output is the measure, so the rows gather the places where a writer can
// differ: the ends of the 64-bit ranges, negative zero, control characters, characters beyond two
// bytes and nested containers.
TEST(JsonWriter, WritesWhatTheLibraryWrites) {
  const char* cases[] = {
      "null", "true", "false", "0", "-9223372036854775808", "18446744073709551615", "2.5", "1e300", "-0.0",
      R"("")", R"("plain ascii")", R"("quote \" backslash \\ tab \t nl \n ctl \u0001")", R"("ünïcödé ✓ \u2028")",
      R"("\b\f\r\u001f\u007f end")", R"("кириллица \"в кавычках\"\n")", R"("😀 \\ \u0000")",
      "[]", "{}", R"([[1,"a",null,2.25],[true,{"k":"v","a":[]}]])", R"({"b":1,"a":{"z":"\u0000"}})",
  };
  for (const char* text : cases) {
    const auto value = nlohmann::json::parse(text);
    std::string out;
    append_json(out, value);
    // The arguments ask for compact output with non-ASCII characters left raw and bad bytes
    // replaced. The library keeps object keys sorted, so the row with "b" before "a" must come out
    // with "a" first.
    EXPECT_EQ(out, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) << text;
  }
  // Bytes that are not UTF-8, alone and next to text that needs escaping.
  for (const std::string bad : {"bad \xff byte", "cut \xe2\x82", "\xed\xa0\x80 surrogate", "\"q\"\xc0\xaf\n"}) {
    std::string out;
    // The library stores the bytes without checking them and looks at the encoding only when
    // writing, so the broken text really reaches append_json.
    append_json(out, nlohmann::json(bad));
    EXPECT_EQ(out, nlohmann::json(bad).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) << bad;
    // These three bytes are U+FFFD, the replacement character. Looking for it shows that the bad
    // bytes were replaced and not just treated alike by both writers.
    EXPECT_NE(out.find("\xEF\xBF\xBD"), std::string::npos) << bad;
  }
}

}  // namespace
}  // namespace velmarind::bridge
