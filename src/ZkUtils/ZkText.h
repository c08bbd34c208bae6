// Text helpers shared by all units: UTF-16 texts, trimming, path pieces,
// "%s" formatting and the loss-free conversions between bytes and texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace zk {

// A text is a string of UTF-16 code units.
using Text = std::u16string;

// Removes every code unit up to U+0020 from both ends.
Text Trimmen(const Text& s);

// The text after the last of the given separator characters (the whole text
// when none occurs).
Text DateinameVonPfad(const Text& pfad, const Text& trenner);

// Replaces the extension: the text up to the last "." after the last
// separator, then `endung`; appends `endung` when there is no such ".".
Text AendereEndung(const Text& pfad, const Text& endung, const Text& trenner);

// Fills the "%s" placeholders of `format` in order with `werte`. A "%s"
// without a value left stays as it is.
Text Formatiere(const Text& format, std::initializer_list<Text> werte);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string NachUtf8(const Text& s);
void AnhaengenUtf8(const char16_t* s, size_t n, std::string& aus);

// UTF-8 bytes to UTF-16 without loss: a byte that is not part of a valid
// sequence becomes the lone surrogate U+DC00 + byte, so that
// NachBytesVerlustfrei gives back the original bytes (for file names).
Text AusBytesVerlustfrei(const std::string& bytes);
std::string NachBytesVerlustfrei(const Text& s);
void AnhaengenBytesVerlustfrei(const Text& s, std::string& aus);

// A text from ASCII/UTF-8 source text (for fixed texts of the program).
Text T(const char* utf8);

}  // namespace zk
