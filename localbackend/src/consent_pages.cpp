/*
 * Serves the form on which a person allows or denies a simulated Google request, and takes in the
 * decision. The GET handler finds the consent by the state in the link and builds a form that
 * carries this state in a hidden field; the POST handler passes it on to decide_consent with the
 * button pressed. Pages go out through send_page, which gives them all the same protective
 * headers. Their content is raw HTML, so text from a request or a reply has to be escaped before
 * it is joined in.
 */
#include "consent_pages.h"

#include "google.h"

namespace localbackend {
namespace {

// Quotes are escaped too, so the result also fits inside an attribute value, as the hidden state
// needs. One pass over the input keeps added ampersands from being escaped again: "<b>" becomes
// "&lt;b&gt;". Bytes of multi-byte UTF-8 characters pass through unchanged.
std::string escape_html(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The title is escaped here but the content is inserted as it is, so callers must escape what they
// put into it.
std::string page(const std::string& title, const std::string& content) {
  return "<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" +
         escape_html(title) +
         "</title><style>"
         "body{font-family:system-ui,sans-serif;background:#f1f3f4;margin:0;display:flex;"
         "min-height:100vh;align-items:center;justify-content:center}"
         "main{background:#fff;border-radius:12px;padding:32px;max-width:420px;width:100%;"
         "box-shadow:0 2px 12px rgba(0,0,0,.12)}h1{font-size:22px;margin:0 0 12px}"
         "p{color:#444;line-height:1.5}label{display:block;margin:12px 0 4px;font-size:14px}"
         "input{width:100%;box-sizing:border-box;padding:8px;border:1px solid #ccc;"
         "border-radius:6px}.actions{display:flex;gap:12px;margin-top:24px}"
         "button{flex:1;padding:10px;border-radius:6px;border:0;font-size:15px;cursor:pointer}"
         ".allow{background:#1a73e8;color:#fff}.deny{background:#e8eaed}</style></"
         "head><body><main>" +
         content + "</main></body></html>";
}

void send_page(httplib::Response& res, int status, const std::string& title,
               const std::string& content) {
  res.status = status;
  // The page needs nothing but its inline style, so scripts, images and other loads are blocked.
  // The form may post to this origin alone, and no site may frame the page and lure someone into
  // pressing its buttons. A script or an outside style added to the page would need a change here.
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                 "frame-ancestors 'none'");
  // Repeats the framing ban for browsers that do not know frame-ancestors.
  res.set_header("X-Frame-Options", "DENY");
  // The form contains the consent state, so no copy should stay in a cache. The address holds it
  // too, hence no referrer is sent.
  res.set_header("Cache-Control", "no-store");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_content(page(title, content), "text/html; charset=utf-8");
}

void refuse_text(httplib::Response& res) {
  send_page(res, 400, "Pedido inválido",
            "<h1>Pedido inválido</h1><p>" + escape_html(texts::not_utf8) + "</p>");
}

void show_consent(backend_state& state, const httplib::Request& req, httplib::Response& res) {
  const std::string consent_state = req.get_param_value("state");
  const auto pending =
      consent_state.empty() ? std::nullopt : state.consents().find(consent_state, now_ms());
  // A consent already decided is treated like an expired one, so reopening the link cannot offer
  // the choice again.
  if (!pending || pending->status != consent_status::pending) {
    send_page(res, 404, "Link expirado",
              "<h1>Este link expirou</h1><p>Volte para o app e tente novamente.</p>");
    return;
  }
  // Carries the state into the POST, so that the decision reaches the same consent. It comes from
  // the query and therefore is escaped.
  const std::string hidden =
      "<input type=\"hidden\" name=\"state\" value=\"" + escape_html(consent_state) + "\">";
  // Both buttons submit the same form; the browser sends the name and value of the one pressed,
  // which become "decision".
  const std::string buttons =
      "<div class=\"actions\"><button class=\"deny\" name=\"decision\" value=\"deny\">Negar"
      "</button><button class=\"allow\" name=\"decision\" "
      "value=\"approve\">Permitir</button></div>";
  // Only this kind asks for a name and an e-mail. The calendar form below has no such fields, so
  // record_decision passes empty strings for them.
  if (pending->kind == consent_kind::sign_in) {
    send_page(res, 200, "Entrar com o Google",
              "<h1>Entrar com o Google</h1><p>Escolha a conta Google simulada que vai entrar no "
              "Velunta.</p><form method=\"post\" action=\"/google/consent\">" +
                  hidden +
                  "<label for=\"name\">Nome</label><input id=\"name\" name=\"name\" "
                  "value=\"Usuário Google\" required><label for=\"email\">E-mail</label>"
                  "<input id=\"email\" name=\"email\" type=\"email\" "
                  "value=\"usuario.google@example.com\" required>" +
                  buttons + "</form>");
    return;
  }
  send_page(res, 200, "Google Agenda",
            "<h1>Acesso às suas agendas</h1><p>O Velunta quer ver os eventos das suas agendas "
            "do Google (Pessoal, Trabalho e Feriados).</p><form method=\"post\" "
            "action=\"/google/consent\">" +
                hidden + buttons + "</form>");
}

void record_decision(backend_state& state, const httplib::Request& req, httplib::Response& res) {
  // The form's values arrive with the body, after the check of the path and the query.
  if (!request_text_is_utf8(req)) {
    refuse_text(res);
    return;
  }
  const std::string decision = req.get_param_value("decision");
  // A missing or unknown value is refused instead of being read as a denial, so the consent stays
  // pending and can still be answered.
  if (decision != "approve" && decision != "deny") {
    send_page(res, 400, "Pedido inválido", "<h1>Pedido inválido</h1>");
    return;
  }
  const bool approved = decision == "approve";
  const reply answer = decide_consent(state, req.get_param_value("state"), approved,
                                      {req.get_param_value("name"), req.get_param_value("email")});
  if (answer.status >= 400) {
    const std::string message = answer.body.value("message", "Não foi possível concluir.");
    send_page(res, answer.status, "Não foi possível concluir",
              "<h1>Não foi possível concluir</h1><p>" + escape_html(message) + "</p>");
    return;
  }
  send_page(res, 200, approved ? "Tudo certo" : "Acesso negado",
            approved ? "<h1>Tudo certo!</h1><p>Você já pode voltar para o app.</p>"
                     : "<h1>Acesso negado</h1><p>Você pode voltar para o app e tentar "
                       "novamente.</p>");
}

}  // namespace

void add_consent_pages(httplib::Server& server, backend_state& state) {
  // The form sends a few short fields, so 16 KiB is ample, and the server refuses larger bodies.
  server.set_payload_max_length(16 * 1024);
  // Runs before the routes are matched. Handled ends the request with the refusal page, so
  // show_consent can rely on a valid query; Unhandled lets routing go on.
  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    if (request_text_is_utf8(req)) return httplib::Server::HandlerResponse::Unhandled;
    refuse_text(res);
    return httplib::Server::HandlerResponse::Handled;
  });
  // The path comes without its query, which keeps the consent state of a link out of the log.
  server.set_logger([&state](const httplib::Request& req, const httplib::Response& res) {
    state.log("consent " + req.method + " " + req.path + " " + std::to_string(res.status));
  });
  server.Get("/google/consent", [&state](const httplib::Request& req, httplib::Response& res) {
    show_consent(state, req, res);
  });
  server.Post("/google/consent", [&state](const httplib::Request& req, httplib::Response& res) {
    record_decision(state, req, res);
  });
}

}  // namespace localbackend
