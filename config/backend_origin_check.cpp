// Run by the build: the backend origin that the configuration wrote into the settings (the page's
// policy allows the backend by it) must be the origin the URL parser reads from the backend URL.
//
//   velunta_backend_origin_check <backend URL> <configured origin>

#include <iostream>
#include <string>

#include "url/url_parse.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velunta_backend_origin_check <backend URL> <configured origin>\n";
    return 2;
  }
  const std::string url = argv[1];
  const std::string configured = argv[2];
  const auto parsed = velunta::url::url_parse(url);
  const std::string read = parsed && !parsed->has_credentials ? parsed->origin : "";
  if (read == configured) return 0;
  std::cerr << "VELUNTA_BACKEND_URL " << url << ": the configuration takes its origin to be \""
            << configured << "\" but the URL parser reads \"" << read
            << "\"; write it as scheme://host[:port]/path, the host in lower case and without "
               "the scheme's default port\n";
  return 1;
}
