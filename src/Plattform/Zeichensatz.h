// The platform's text rules: the code page without a mark, the log's encoding, upper case.
#pragma once

namespace zk {

class Logkodierer;
struct Systemcodepage;

namespace plattform {

// Upper-casing of one code unit, by the system's rules.
char16_t Grossbuchstabe(char16_t c);

// How files without a byte-order mark are read and how the log is written.
const Systemcodepage& Codepage();
const Logkodierer& LogKodierung();

}  // namespace plattform
}  // namespace zk
