#include "url/url_parse.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using velunta::url::url_parse;

struct normalised_case {
  std::string input;
  std::string href;
};

void expect_normalised(const std::vector<normalised_case>& cases) {
  for (const auto& [input, href] : cases) {
    SCOPED_TRACE("input: " + input);
    const auto parsed = url_parse(input);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->href, href);
  }
}

void expect_invalid(const std::vector<std::string>& inputs) {
  for (const auto& input : inputs) {
    SCOPED_TRACE("input: " + input);
    EXPECT_FALSE(url_parse(input).has_value());
  }
}

TEST(UrlParse, LowersSchemeAndHostAndGivesEmptyPathASlash) {
  expect_normalised({
      {"HTTPS://Example.COM", "https://example.com/"},
      {"hTtPs://VELUNTA.app/Privacidade", "https://velunta.app/Privacidade"},
      {"MAILTO:Suporte@Velunta.App", "mailto:Suporte@Velunta.App"},
  });
  EXPECT_EQ(url_parse("HtTpS://x.org")->scheme, "https");
}

TEST(UrlParse, StripsOuterBlanksAndControlsAndRemovesTabsAndNewlines) {
  expect_normalised({
      {"  https://example.com/a  ", "https://example.com/a"},
      {"\x01\x1f https://example.com \x00\x1f"s, "https://example.com/"},
      {"ht\ttps://exa\nmple.com/pa\rth?q=\t1#f\nx", "https://example.com/path?q=1#fx"},
  });
  // U+007F is not a C0 control: it stays (here it is invalid in a host).
  expect_invalid({"https://example.com\x7f"});
}

TEST(UrlParse, RejectsTextWithoutAScheme) {
  expect_invalid({"", "   ", "/privacidade", "privacidade", "//example.com/x", "1https://x.org",
                  "ht tp://x.org", "https", "?q#f", "\xc3\xa9https://x.org"});
}

TEST(UrlParse, ReportsTheSchemeOfEveryKindOfUrl) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"http://example.com", "http"},
      {"file:///etc/passwd", "file"},
      {"javascript:alert(1)", "javascript"},
      {"JavaScript:alert(1)", "javascript"},
      {"data:text/html,<b>x</b>", "data"},
      {"web+demo.x-1:thing", "web+demo.x-1"},
      {"mailto:a@b.c", "mailto"},
  };
  for (const auto& [input, scheme] : cases) {
    SCOPED_TRACE(input);
    const auto parsed = url_parse(input);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->scheme, scheme);
  }
}

TEST(UrlParse, OpaquePathsKeepTheirTextAndEncodeOnlyControlsAndNonAscii) {
  expect_normalised({
      {"mailto:jo\xc3\xa3o@exemplo.com.br", "mailto:jo%C3%A3o@exemplo.com.br"},
      {"mailto:a@b.c?subject=Ol\xc3\xa1 mundo&body=x y#fim",
       "mailto:a@b.c?subject=Ol%C3%A1%20mundo&body=x%20y#fim"},
      {"data:text/html,<b>x</b>", "data:text/html,<b>x</b>"},
      {"javascript:alert(1)", "javascript:alert(1)"},
      {"sc:a\x01"
       "b",
       "sc:a%01b"},
      // Only the space right before "?" or "#" is encoded.
      {"sc:space  ?q", "sc:space %20?q"},
      {"sc:a b#f", "sc:a b#f"},
  });
}

TEST(UrlParse, DecodesIllFormedUtf8AsReplacementCharacters) {
  expect_normalised({
      {"https://example.com/\xff", "https://example.com/%EF%BF%BD"},
      {"https://example.com/\xc3", "https://example.com/%EF%BF%BD"},
      {"https://example.com/\xed\xa0\x80", "https://example.com/%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
  });
}

TEST(UrlParse, MapsInternationalDomainsToAscii) {
  expect_normalised({
      {"https://Bücher.example/", "https://xn--bcher-kva.example/"},
      {"https://faß.de", "https://xn--fa-hia.de/"},  // nontransitional: ß stays
      {"https://FAẞ.de", "https://xn--fa-hia.de/"},  // capital sharp s lowers to ß, not "ss"
      {"https://日本語.jp", "https://xn--wgv71a119e.jp/"},
      {"https://ＥＸ.com", "https://ex.com/"},           // full-width letters
      {"https://example。com", "https://example.com/"},  // ideographic full stop
      {"https://xn--bcher-kva.example", "https://xn--bcher-kva.example/"},
      {"https://example%2Ecom", "https://example.com/"},
      {"https://B%C3%BCcher.example", "https://xn--bcher-kva.example/"},
      {"https://a\u00ADb.example", "https://ab.example/"},  // soft hyphen is ignored
      {"https://a%C2%ADb.example", "https://ab.example/"},
      // Symbols and emoji are mapped, not refused.
      {"https://♥.net", "https://xn--g6h.net/"},
      {"https://☕.example", "https://xn--53h.example/"},
      {"https://≠", "https://xn--1ch/"},
      {"https://≮.≯", "https://xn--gdh.xn--hdh/"},
      // Hyphen rules are off, for ASCII and encoded labels alike.
      {"https://-x.ß", "https://-x.xn--zca/"},
      {"https://x-.ß", "https://x-.xn--zca/"},
      {"https://ab--c.ß", "https://ab--c.xn--zca/"},
      {"https://a†--", "https://xn--a---kp0a/"},
      {"https://-†", "https://xn----xhn/"},
      // Empty labels and a trailing dot are kept.
      {"https://x..ß", "https://x..xn--zca/"},
      {"https://ß.", "https://xn--zca./"},
      // An encoded label beside a Unicode one is checked and kept.
      {"https://xn--zca.ß", "https://xn--zca.xn--zca/"},
      {"https://XN--ZCA.ß", "https://xn--zca.xn--zca/"},
      // Right-to-left labels that keep the bidi rule.
      {"https://ي.", "https://xn--mhb./"},
      {"https://a.ي", "https://a.xn--mhb/"},
      // Joiners where their context allows them.
      {"https://ශ්\u200Dරී", "https://xn--10cl1a0b660p/"},
      {"https://نامه\u200Cای", "https://xn--mgba3gch31f060k/"},
      // Characters the STD3 rules would refuse are fine in a web host.
      {"https://a_b.example", "https://a_b.example/"},
      {"https://ab--c.example", "https://ab--c.example/"},
      {"https://a..b.", "https://a..b./"},
  });
}

// No DNS length limit applies: a label past 63 and a name past 253 characters are kept.
TEST(UrlParse, KeepsLongLabelsAndLongDomains) {
  const std::string label_64 = "x01234567890123456789012345678901234567890123456789012345678901";
  std::string long_name;
  for (int i = 0; i < 4; ++i) long_name += std::string(50, '0' + i) + ".";
  long_name += std::string(50, '9');
  ASSERT_GT(long_name.size(), 253U);
  std::string many_labels;
  std::string many_labels_ascii;
  for (int i = 0; i < 100; ++i) {
    many_labels += "ß.";
    many_labels_ascii += "xn--zca.";
  }
  expect_normalised({
      {"https://" + label_64 + "x", "https://" + label_64 + "x/"},
      {"https://" + label_64 + "†", "https://xn--" + label_64 + "-6963b/"},
      {"https://" + label_64 + "x.ß", "https://" + label_64 + "x.xn--zca/"},
      {"https://" + long_name + ".x", "https://" + long_name + ".x/"},
      {"https://" + long_name + ".ß", "https://" + long_name + ".xn--zca/"},
      // The ASCII form is far longer than the text typed.
      {"https://" + many_labels, "https://" + many_labels_ascii + "/"},
  });
}

// An ASCII domain is only lower-cased: its "xn--" labels are kept even when they do not decode
// to a valid label, as browsers keep them.
TEST(UrlParse, LowerCasesAsciiDomainsWithoutCheckingTheirEncodedLabels) {
  expect_normalised({
      {"https://xn--/", "https://xn--/"},
      {"http://a.b.c.xn--pokxncvks", "http://a.b.c.xn--pokxncvks/"},
      {"http://a.b.c.XN--pokxncvks", "http://a.b.c.xn--pokxncvks/"},
      {"http://10.0.0.xN--pokxncvks", "http://10.0.0.xn--pokxncvks/"},
      {"https://xn--a.com", "https://xn--a.com/"},
      {"https://xn--a.xn--zca", "https://xn--a.xn--zca/"},
      {"https://xn--ls8h=", "https://xn--ls8h=/"},
      {"https://xn--1ug.example", "https://xn--1ug.example/"},  // an encoded joiner alone
      {"https://xn--a-yoc", "https://xn--a-yoc/"},              // an encoded bidi failure
      {"https://xn--zn7c.com", "https://xn--zn7c.com/"},        // an encoded U+FFFD
      {"https://x%6E--", "https://xn--/"},
      {"https://XN--BCHER-KVA.Example", "https://xn--bcher-kva.example/"},
  });
  // They are still hosts: forbidden characters and a bad address stay refused.
  expect_invalid({"https://xn--a%25.com", "https://xn--a<.com", "https://xn--mhb.1"});
}

TEST(UrlParse, RejectsInvalidDomains) {
  expect_invalid({
      "https://",
      "https:///",
      "https://ex ample.com",
      "https://exa%20mple.com",
      "https://exa%25mple.com",
      "https://a<b.com",
      "https://a^b.com",
      "https://a|b.com",
      "https://a%00b.com",
      "https://\u00AD/",  // maps to nothing
      "https://%C2%AD/",
      "https://a\u2100b",  // maps to "aa/cb"
      "https://\u00E9%00b.com",
      "https://%ff.com",  // not UTF-8 once decoded
      "https://\uFFFD.com",
      "https://user@/",
      "https://user:pass@",
  });
}

// Beside a non-ASCII label every label is checked by UTS #46.
TEST(UrlParse, RejectsDomainsThatUts46Refuses) {
  expect_invalid({
      "https://xn--a.ß",         // bad Punycode
      "https://xn--tešla",       // non-ASCII in an encoded label
      "https://é.xn--",          // an encoded label that decodes to nothing
      "https://é.xn--abc-",      // or to ASCII only
      "https://\u200D.example",  // a joiner out of context
      "https://يa",              // mixed directions in one label
      "https://ي.1a",            // a right-to-left domain with a label starting in a digit
      "https://1.ي",
      "https://\u0301a.example",  // a label starting with a combining mark
      "https://a\u0378b",         // unassigned
  });
}

TEST(UrlParse, ReadsIpv4AddressesInEveryForm) {
  expect_normalised({
      {"https://0x7f.1", "https://127.0.0.1/"},
      {"https://127.1", "https://127.0.0.1/"},
      {"https://1.2.3", "https://1.2.0.3/"},
      {"https://2130706433", "https://127.0.0.1/"},
      {"https://0177.0.0.1", "https://127.0.0.1/"},
      {"https://0x7F000001", "https://127.0.0.1/"},
      {"https://0X7f.0.0.0x1", "https://127.0.0.1/"},
      {"https://0x.0x.0", "https://0.0.0.0/"},
      {"https://4294967295", "https://255.255.255.255/"},
      {"https://192.168.0.1.", "https://192.168.0.1/"},
      {"https://\xef\xbc\x91\xef\xbc\x92\xef\xbc\x97.0.0.1", "https://127.0.0.1/"},
      // Not ending in a number: an ordinary domain.
      {"https://1.2.3.4x", "https://1.2.3.4x/"},
      {"https://0x7g.com", "https://0x7g.com/"},
      // Other schemes keep the host as it is written.
      {"foo://0x7f.1/", "foo://0x7f.1/"},
  });
  expect_invalid({
      "https://1.2.3.4.5",
      "https://1.2.3.4.5.",
      "https://256.0.0.1",
      "https://1.256.0.0",
      "https://1.2.3.256",
      "https://1.2.65536",
      "https://4294967296",
      "https://0x100000000",
      "https://99999999999999999999999",
      "https://foo.09",
      "https://1.2.3.08",
      "https://foo.0x",
      "https://example.1",
  });
}

TEST(UrlParse, ReadsIpv6AddressesAndCompressesTheFirstLongestZeroRun) {
  expect_normalised({
      {"https://[0:0:0:0:0:0:0:1]", "https://[::1]/"},
      {"https://[::]", "https://[::]/"},
      {"https://[2001:DB8:0:0:1:0:0:1]/", "https://[2001:db8::1:0:0:1]/"},
      {"https://[1:0:0:2:0:0:0:3]", "https://[1:0:0:2::3]/"},
      {"https://[1:0:3:4:5:6:7:8]", "https://[1:0:3:4:5:6:7:8]/"},
      {"https://[0001:0:0::1]", "https://[1::1]/"},
      {"https://[1::]", "https://[1::]/"},
      {"https://[::ffff:192.168.0.1]", "https://[::ffff:c0a8:1]/"},
      {"https://[1:2:3:4:5:6:1.2.3.4]", "https://[1:2:3:4:5:6:102:304]/"},
      {"https://[::1]:8080/x", "https://[::1]:8080/x"},
      {"foo://[::1]/", "foo://[::1]/"},
  });
  expect_invalid({
      "https://[::1",
      "https://[]",
      "https://[:1]",
      "https://[1:]",
      "https://[1::2::3]",
      "https://[1:2:3:4:5:6:7:8:9]",
      "https://[1:2:3:4:5:6:7]",
      "https://[12345::]",
      "https://[g::1]",
      "https://[::1.2.3]",
      "https://[::1.2.3.4.5]",
      "https://[::1.2.3.256]",
      "https://[::01.2.3.4]",
      "https://[1:2:3:4:5:6:7:1.2.3.4]",
      "https://[::1]x",
  });
}

TEST(UrlParse, KeepsOtherSchemesHostsOpaque) {
  expect_normalised({
      {"foo://Host.Example/p", "foo://Host.Example/p"},
      {"foo://ex%41mple", "foo://ex%41mple"},
      {"foo://\xc3\xa9/", "foo://%C3%A9/"},
      {"foo://", "foo://"},
      {"foo:///x", "foo:///x"},
      {"foo://h:8080/", "foo://h:8080/"},
  });
  expect_invalid({"foo://a b/", "foo://a<b/", "foo://a^b/", "foo://:8080/"});
}

// The origin is what the pages' own address and the backend's are compared by: the asset
// scheme's, the development server's and the backend's.
TEST(UrlParse, GivesTheOriginOfUrlsWithAHostOfAnyScheme) {
  const struct {
    std::string input;
    std::string origin;
    bool has_credentials;
  } cases[] = {
      {"velunta://localhost/index.html", "velunta://localhost", false},
      {"velunta://localhost", "velunta://localhost", false},
      {"velunta://localhost:8/a?b", "velunta://localhost:8", false},
      {"http://localhost:5173/", "http://localhost:5173", false},
      {"HTTP://LocalHost:80/x", "http://localhost", false},
      {"https://a.example:443/?q#f", "https://a.example", false},
      {"https://a.example:8443", "https://a.example:8443", false},
      {"http://[::1]:3000/", "http://[::1]:3000", false},
      {"http://127.1/", "http://127.0.0.1", false},
      {"https://user:pw@host.example/", "https://host.example", true},
      {"https://user@host.example/", "https://host.example", true},
      {"velunta:///index.html", "", false},
      {"file:///etc/hosts", "", false},
      {"file://localhost/etc/hosts", "", false},
      {"about:blank", "", false},
      {"blob:velunta://localhost/0f1e", "", false},
      {"mailto:ana@example.com", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("input: " + c.input);
    const auto parsed = url_parse(c.input);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->origin, c.origin);
    EXPECT_EQ(parsed->has_credentials, c.has_credentials);
  }
}

TEST(UrlParse, DropsTheDefaultPortAndRejectsBadPorts) {
  expect_normalised({
      {"https://example.com:443/", "https://example.com/"},
      {"https://example.com:00443", "https://example.com/"},
      {"https://example.com:8443", "https://example.com:8443/"},
      {"https://example.com:80", "https://example.com:80/"},
      {"http://example.com:80", "http://example.com/"},
      {"ws://example.com:80", "ws://example.com/"},
      {"wss://example.com:443", "wss://example.com/"},
      {"ftp://example.com:21", "ftp://example.com/"},
      {"https://example.com:/", "https://example.com/"},
      {"https://example.com:0", "https://example.com:0/"},
      {"https://example.com:65535?q", "https://example.com:65535/?q"},
      {"https://example.com:00000000000000000000008080", "https://example.com:8080/"},
  });
  expect_invalid({
      "https://example.com:65536",
      "https://example.com:99999999999999999999",
      "https://example.com:8a",
      "https://example.com:-1",
      "https://example.com: 80",
      "foo://h:65536/",
      "file://host:80/",
  });
}

TEST(UrlParse, PercentEncodesCredentials) {
  expect_normalised({
      {"https://user:pa ss@example.com", "https://user:pa%20ss@example.com/"},
      {"https://us:er:x@example.com", "https://us:er%3Ax@example.com/"},
      {"https://a@b@example.com", "https://a%40b@example.com/"},
      {"https://:pass@example.com", "https://:pass@example.com/"},
      {"https://user:@example.com", "https://user@example.com/"},
      {"https://@example.com", "https://example.com/"},
      {"https://\xc3\xa9;=[]^|@example.com", "https://%C3%A9%3B%3D%5B%5D%5E%7C@example.com/"},
  });
}

TEST(UrlParse, ResolvesDotSegmentsIncludingEncodedDots) {
  expect_normalised({
      {"https://example.com/a/./b/../c", "https://example.com/a/c"},
      {"https://example.com/a/%2e/b/%2E%2e/c", "https://example.com/a/c"},
      {"https://example.com/a/b/.%2E/%2e.", "https://example.com/"},
      {"https://example.com/a/..", "https://example.com/"},
      {"https://example.com/a/b/..", "https://example.com/a/"},
      {"https://example.com/a/.", "https://example.com/a/"},
      {"https://example.com/../../x", "https://example.com/x"},
      {"https://example.com/a/..?q", "https://example.com/?q"},
      {"https://example.com/a/...", "https://example.com/a/..."},
      {"https://example.com\\a\\..\\b", "https://example.com/b"},
      {"foo://host/a/../b", "foo://host/b"},
      {"foo://host/a\\..\\b", "foo://host/a\\..\\b"},
      // A path whose first segment is empty and has no host keeps "/." so that it reads back.
      {"web+demo:/.//not-a-host/", "web+demo:/.//not-a-host/"},
      {"web+demo:/..//x", "web+demo:/.//x"},
  });
}

TEST(UrlParse, PercentEncodesPathQueryAndFragment) {
  expect_normalised({
      {"https://example.com/a b<c>\"d`{e}^f", "https://example.com/a%20b%3Cc%3E%22d%60%7Be%7D%5Ef"},
      {"https://example.com/\xc3\xa9", "https://example.com/%C3%A9"},
      {"https://example.com/a%2fb%zz", "https://example.com/a%2fb%zz"},
      {"https://example.com/?q=a b\"<>'", "https://example.com/?q=a%20b%22%3C%3E%27"},
      {"foo://h/?q='", "foo://h/?q='"},
      {"https://example.com/?q=\xc3\xa1&x=`{}", "https://example.com/?q=%C3%A1&x=`{}"},
      {"https://example.com??&&", "https://example.com/??&&"},
      {"https://example.com/#a b`<>\"#", "https://example.com/#a%20b%60%3C%3E%22#"},
      {"https://example.com/#\xc3\xa9?x", "https://example.com/#%C3%A9?x"},
      {"https://example.com?", "https://example.com/?"},
      {"https://example.com#", "https://example.com/#"},
  });
}

TEST(UrlParse, KeepsAQueryWithShellCharactersWhole) {
  expect_normalised({
      {"https://example.com/s?a=1&b=2;c=$(x)|y", "https://example.com/s?a=1&b=2;c=$(x)|y"},
      {"https://wa.me/5511999999999?text=Ol\xc3\xa1 & tchau",
       "https://wa.me/5511999999999?text=Ol%C3%A1%20&%20tchau"},
  });
}

TEST(UrlParse, HandlesFileUrlsAndDriveLetters) {
  expect_normalised({
      {"file:///etc/passwd", "file:///etc/passwd"},
      {"file://localhost/etc", "file:///etc"},
      {"file://LOCALHOST/etc", "file:///etc"},
      {"file://Server/share", "file://server/share"},
      {"file:foo", "file:///foo"},
      {"file:/foo", "file:///foo"},
      {"file:\\\\host\\x", "file://host/x"},
      {"file://C:/x", "file:///C:/x"},
      {"file:///C|/x", "file:///C:/x"},
      {"file:///C|/x/../../..", "file:///C:/"},
      {"file:///a/C|", "file:///a/C|"},
      {"file://host?q", "file://host/?q"},
  });
}

// Whatever the input, a parsed URL serialises to ASCII without blanks at its ends or controls,
// and parsing that serialisation gives it back unchanged.
TEST(UrlParse, SerialisationIsAsciiAndReadsBackUnchanged) {
  const std::vector<std::string> pieces = {
      "https:", "mailto:", "file:", "foo:", "//", "/", "\\",   ".",        "..",           "%2e",
      "%",      "%41",     "@",     ":",    "[",  "]", "::",   "1",        "0x",           "255",
      "?",      "#",       " ",     "\t",   "a",  "Z", "xn--", "\xc3\xa9", "\xe3\x80\x82", "\xff",
      "\x01",   "C|",      "&",     "'",    "`",  "|", "^",    "localhost"};
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(1, 12);
  int parsed_count = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string input;
    for (int i = length(random); i > 0; --i) input += pieces[pick(random)];
    const auto parsed = url_parse(input);
    if (!parsed) continue;
    ++parsed_count;
    SCOPED_TRACE("input: " + input + " href: " + parsed->href);
    for (const char c : parsed->href) {
      ASSERT_TRUE(c >= 0x20 && c < 0x7F);
    }
    ASSERT_NE(parsed->href.front(), ' ');
    ASSERT_NE(parsed->href.back(), ' ');
    const auto again = url_parse(parsed->href);
    ASSERT_TRUE(again.has_value());
    ASSERT_EQ(again->href, parsed->href);
    ASSERT_EQ(again->scheme, parsed->scheme);
  }
  EXPECT_GT(parsed_count, 1000);  // the generator reaches the parser's accepting paths
}

}  // namespace
