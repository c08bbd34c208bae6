/*
 * Decides whether a command line asks for the list form, and reads it into a Listenaufruf. The
 * reader walks the arguments once, sets the options and files as it meets them and gathers the
 * pairs unchecked; only after the last argument are these split into characters, checked and
 * entered. An error does not stop the walk: the first message is kept in the result and later ones
 * are dropped. The pair set's count and its first pair are filled in only when no error came up.
 */
#include "Aufruf.h"

#include <string>

#include "../Ausgabe/Anzeigebreite.h"
#include "../ZkUtils/ZkSprache.h"

namespace zk {

namespace {

// With the start position 0, rfind compares at the beginning only and does not search the rest of
// t.
bool Beginnt(const Text& t, const Text& anfang) { return t.rfind(anfang, 0) == 0; }

bool IstHoch(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IstTief(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// A surrogate pair stays together as one element of two units; a surrogate without its partner
// becomes an element of its own, so no unit is lost. The units D83D DE00 0061 give two elements,
// of size 2 and 1.
std::vector<Text> Zeichenweise(const Text& t) {
  std::vector<Text> aus;
  for (size_t i = 0; i < t.size(); ++i) {
    if (IstHoch(t[i]) && i + 1 < t.size() && IstTief(t[i + 1])) {
      aus.push_back(t.substr(i, 2));
      ++i;
    } else {
      aus.push_back(t.substr(i, 1));
    }
  }
  return aus;
}

// Empty when the character may be used. Expects one element as Zeichenweise makes it, so that size
// 2 means a surrogate pair; this is tested first because the first unit of such a pair is itself a
// surrogate. An empty text counts as U+0000 and is refused with the control characters.
Text PaarzeichenFehler(const Text& zeichen) {
  const char16_t c = zeichen.empty() ? 0 : zeichen[0];
  Text grund;
  if (zeichen.size() == 2)
    grund = Ue("es liegt außerhalb der Basisebene von Unicode (über U+FFFF)");
  else if (IstHoch(c) || IstTief(c))
    grund = Ue("es ist kein gültiges UTF-8");
  else if (c <= 0x20)
    grund = Ue("Leer- und Steuerzeichen (bis U+0020) sind keine Paarzeichen");
  else
    return u"";
  return Formatiere(Ue("Das Zeichen \"%s\" kann nicht geprüft werden: %s"), {zeichen, grund});
}

bool IstListenform(const std::vector<Text>& argumente,
                   const std::function<bool(const Text&)>& vorhanden) {
  // Cleared by "--": from there on even "--paar" is an operand.
  bool optionen = true;
  size_t operanden = 0;
  for (const Text& a : argumente) {
    if (optionen && a == u"--") {
      optionen = false;
      continue;
    }
    if (optionen && a.size() >= 2 && a[0] == u'-') {
      // A longer name must go on with "=", so "--format=json" decides for the list form and
      // "--formatx" does not.
      for (const char16_t* lang : {u"--paar", u"--paare", u"--format", u"--label", u"--tabstop",
                                   u"--baseline", u"--write-baseline"})
        if (a == lang || Beginnt(a, Text(lang) + u"=")) return true;
      if (a == u"--quiet" || a == u"--help" || a == u"--verschachtelt") return true;
      // Only the first letter after the dash decides here: "-qx" is the list form, "-xq" is not.
      if (a[1] == u'p' || a[1] == u'f' || a[1] == u'q' || a[1] == u'n') return true;
      continue;
    }
    // Counted as the interactive form sees the operand, trimmed; looked up
    // as given, as the list form would open it.
    const Text operand = Trimmen(a);
    if (operand.empty()) continue;
    // The count must rise before the other tests, since operands of one character count too. With
    // "a.txt < >" the second and third are single characters and nothing is looked up; with "a.txt
    // b.txt" the answer hangs on whether b.txt is there. The first operand is not looked up.
    if (++operanden >= 2 && Zeichenweise(operand).size() > 1 && vorhanden(a)) return true;
  }
  return false;
}

Listenaufruf ListenaufrufLesen(const std::vector<Text>& argumente) {
  Listenaufruf l;
  // The pairs as given, each two characters (of --paare: all of them).
  std::vector<Text> paare;
  bool paareGegeben = false;
  auto fehler = [&](const Text& t) {
    if (l.fehler.empty()) l.fehler = t;
  };
  auto format = [&](const Text& f) {
    if (f == u"gnu")
      l.format = Listenformat::Gnu;
    else if (f == u"json")
      l.format = Listenformat::Json;
    else if (f == u"github")
      l.format = Listenformat::Github;
    else if (f == u"sarif")
      l.format = Listenformat::Sarif;
    else if (f == u"checkstyle")
      l.format = Listenformat::Checkstyle;
    else
      fehler(Formatiere(
          Ue("Das Format \"%s\" gibt es nicht (gnu, json, github, sarif, checkstyle)"), {f}));
  };
  // The tab stops: decimal digits only, 1 to kTabweiteHoechstens.
  auto tabstopp = [&](const Text& w) {
    // At most four characters are let through, so n stays below 10000 and cannot overflow. "08"
    // gives 8; "+8" and an empty value are refused.
    uint64_t n = 0;
    bool gut = !w.empty() && w.size() <= 4;
    for (char16_t c : w) {
      gut = gut && c >= u'0' && c <= u'9';
      if (gut) n = 10 * n + (c - u'0');
    }
    if (gut && n >= 1 && n <= kTabweiteHoechstens)
      l.tabstopp = static_cast<unsigned>(n);
    else
      fehler(Formatiere(Ue("Die Tabulatorweite \"%s\" ist keine ganze Zahl von 1 bis %s "
                           "(--tabstop)"),
                        {w, T(std::to_string(kTabweiteHoechstens).c_str())}));
  };
  bool optionen = true;
  for (size_t i = 0; i < argumente.size(); ++i) {
    const Text& a = argumente[i];
    // A lone "-" and an empty argument are files too, not options.
    if (!optionen || a == u"-" || a.size() < 2 || a[0] != u'-') {
      l.dateien.push_back(a);
      continue;
    }
    if (a == u"--") {
      optionen = false;
      continue;
    }
    // The value of an option: after "=", or the next argument.
    auto wert = [&](const Text& name, size_t ab, Text& ziel) {
      // `ab` is where the value would begin in a; at its end, the next argument is taken and i
      // moves past it, so the outer loop does not read it again. It is taken whatever it looks
      // like, even "--".
      if (ab < a.size()) {
        ziel = a.substr(ab);
      } else if (i + 1 < argumente.size()) {
        ziel = argumente[++i];
      } else {
        fehler(Formatiere(Ue("Die Option \"%s\" braucht einen Wert"), {name}));
        return false;
      }
      return true;
    };
    if (a[1] == u'-') {
      const size_t gleich = a.find(u'=');
      const Text name = a.substr(0, gleich);
      Text w;
      // The two baseline options differ only in the field they fill; null means the name is
      // neither of them.
      Text* basis = name == u"--baseline"         ? &l.basis
                    : name == u"--write-baseline" ? &l.basisSchreiben
                                                  : nullptr;
      if (name == u"--paar" || name == u"--paare" || name == u"--format" || name == u"--label" ||
          name == u"--tabstop" || basis) {
        // An "=" with nothing after it gives an empty value and does not reach for the next
        // argument.
        const bool da = gleich != Text::npos ? (w = a.substr(gleich + 1), true)
                                             : wert(name, a.size(), w);
        if (da && name == u"--paar") paare.push_back(w), paareGegeben = true;
        if (da && name == u"--paare") {
          paareGegeben = true;
          const std::vector<Text> zeichen = Zeichenweise(w);
          if (zeichen.empty() || zeichen.size() % 2 != 0)
            fehler(Formatiere(Ue("Die Paare \"%s\" sind nicht je zwei Zeichen (--paare)"), {w}));
          // "<>()" becomes "<>" and "()". With an odd number the last character is left out here,
          // the error being noted already.
          for (size_t k = 0; k + 1 < zeichen.size(); k += 2) paare.push_back(zeichen[k] + zeichen[k + 1]);
        }
        if (da && name == u"--format") format(w);
        if (da && name == u"--label") {
          if (w.empty()) fehler(Ue("Der Name der Standardeingabe (--label) ist leer"));
          l.eingabename = w;
          l.benannt = true;
        }
        if (da && name == u"--tabstop") tabstopp(w);
        if (da && basis) {
          if (w.empty()) fehler(Formatiere(Ue("Der Dateiname von \"%s\" ist leer"), {name}));
          *basis = w;
        }
      } else if (a == u"--quiet") {
        l.leise = true;
      } else if (a == u"--verschachtelt") {
        l.satz.verschachtelt = true;
      } else if (a == u"--help") {
        l.hilfe = true;
      } else if (a == u"--version") {
        l.version = true;
      } else {
        fehler(Formatiere(Ue("Die Option \"%s\" gibt es nicht"), {name}));
      }
      continue;
    }
    // Short options, several in one argument ("-qf" "json"); -p and -f take
    // the rest of the argument or the next one.
    for (size_t k = 1; k < a.size(); ++k) {
      const char16_t c = a[k];
      Text w;
      if (c == u'q') {
        l.leise = true;
      } else if (c == u'n') {
        l.satz.verschachtelt = true;
      } else if (c == u'?' || c == u'h' || c == u'H') {
        l.hilfe = true;
      } else if (c == u'p' || c == u'f') {
        if (wert(Text(u"-") + c, k + 1, w)) {
          if (c == u'p')
            paare.push_back(w), paareGegeben = true;
          else
            format(w);
        }
        // The value used up the rest of the argument, so no letters are left: in "-qp<>" q is set,
        // then p takes "<>".
        break;
      } else {
        fehler(Formatiere(Ue("Die Option \"%s\" gibt es nicht"), {Text(u"-") + c}));
        break;
      }
    }
  }
  if (!paareGegeben) paare.push_back(u"<>");
  if (paare.size() > Paarsatz::kHoechstens)
    fehler(Formatiere(Ue("Mehr als %s Paare (-p, --paare)"),
                      {T(std::to_string(Paarsatz::kHoechstens).c_str())}));
  // The pair of each character given so far, to find a second use.
  std::vector<std::pair<char16_t, Text>> vergeben;
  // Counts the accepted pairs, which keeps the set without gaps when one is refused.
  size_t k = 0;
  for (const Text& paar : paare) {
    const std::vector<Text> zeichen = Zeichenweise(paar);
    if (zeichen.size() != 2) {
      fehler(Formatiere(Ue("Das Paar \"%s\" besteht nicht aus genau zwei Zeichen"), {paar}));
      continue;
    }
    bool gut = true;
    for (const Text& z : zeichen) {
      const Text grund = PaarzeichenFehler(z);
      if (!grund.empty()) fehler(grund), gut = false;
    }
    if (!gut) continue;
    for (int j = 0; j < 2; ++j) {
      // One unit is the whole character here, as PaarzeichenFehler has refused those of two.
      const char16_t c = zeichen[j][0];
      // Leaving before the search keeps such a pair from clashing with its own first character,
      // which is already entered.
      if (j == 1 && c == zeichen[0][0]) break;  // a pair of one character twice
      for (const auto& v : vergeben)
        if (v.first == c)
          fehler(Formatiere(Ue("Das Zeichen \"%s\" steht in zwei Paaren (\"%s\" und \"%s\")"),
                            {zeichen[j], v.second, paar}));
      vergeben.emplace_back(c, paar);
    }
    // Too many pairs are an error, yet the loop still runs over them; this bound keeps the writes
    // inside the array.
    if (k < Paarsatz::kHoechstens) l.satz.paare[k++] = Paar{zeichen[0][0], zeichen[1][0]};
  }
  // Without an error at least one pair was accepted, so the first one exists.
  if (l.fehler.empty()) {
    l.satz.anzahl = k;
    l.auf = l.satz[0].auf;
    l.zu = l.satz[0].zu;
  }
  if (l.fehler.empty() && !l.hilfe && !l.version && l.dateien.empty())
    l.fehler = Ue("Es wurde keine Datei angegeben");
  return l;
}

}  // namespace zk
