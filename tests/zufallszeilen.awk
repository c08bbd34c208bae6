# Lines of random words for the comparisons of two builds
# (tests/fremd/logvergleich.sh, scripts/ausgabevergleich.sh). Variables:
#   saat     the seed
#   woerter  the words, separated by "|"; the last `ungueltige` of them are
#            left out when ungueltig=0
#   zeilen   the lines; every `jede`-th is long: `lang` words and up to
#            `mehr` more, the others up to `kurz` words
# The first word is a plain one, so that no file begins with bytes of a
# byte-order mark. Between words a blank, four or none.
BEGIN {
  srand(saat)
  printf "Anfang "
  n = split(woerter, w, "|")
  if (!ungueltig) n -= ungueltige
  for (z = 0; z < zeilen; ++z) {
    laenge = z % jede == 0 ? lang + int(rand() * mehr) : int(rand() * kurz)
    for (i = 0; i < laenge; ++i) {
      printf "%s", w[1 + int(rand() * n)]
      r = rand()
      printf "%s", r < 0.7 ? " " : r < 0.75 ? "    " : ""
    }
    printf "\n"
  }
}
