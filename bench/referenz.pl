#!/usr/bin/perl
# The same check written the plain way, for comparison in the benchmark:
# line by line, every pair character with its column, the excerpt of at
# most five words, the log in UTF-8 with CR LF.
#   referenz.pl DATEI [AUF ZU] [LOG]
use strict;
use warnings;
use utf8;

my ($datei, $auf, $zu, $log) = @ARGV;
$auf //= '<';
$zu //= '>';
$log //= 'referenz.log';

open(my $ein, '<:raw', $datei) or die "$datei: $!\n";
my $kopf = '';
read($ein, $kopf, 3);
if ($kopf =~ /^\xEF\xBB\xBF/) { seek($ein, 3, 0); binmode($ein, ':encoding(UTF-8)') }
elsif ($kopf =~ /^\xFF\xFE/)  { seek($ein, 2, 0); binmode($ein, ':encoding(UTF-16LE)') }
elsif ($kopf =~ /^\xFE\xFF/)  { seek($ein, 2, 0); binmode($ein, ':encoding(UTF-16BE)') }
else                          { seek($ein, 0, 0); binmode($ein, ':encoding(UTF-8)') }

sub punkte { my $n = shift; 1 while $n =~ s/^(\d+)(\d{3})/$1.$2/; return $n }

# Two words before the first word that starts at or after column $p, at
# most five words.
sub auszug {
  my ($z, $p) = @_;
  my @starts;
  while ($z =~ /(?:^|(?<= ))[^ ]/g) { push @starts, pos($z) - 1 }
  return $z =~ s/^[\x00-\x20]+|[\x00-\x20]+$//gr unless @starts;
  my $k = 1;
  $k++ while $k <= @starts && $starts[$k - 1] + 1 < $p;
  my $w = $k > 2 ? $k - 2 : 1;
  my $a = $starts[$w - 1];
  my $e = $w + 5 <= @starts ? $starts[$w + 4] : length $z;
  return substr($z, $a, $e - $a) =~ s/^[\x00-\x20]+|[\x00-\x20]+$//gr;
}

my $befunde = 0;
open(my $aus, '>:raw:encoding(UTF-8)', $log) or die "$log: $!\n";
my ($nr, $offen) = (0, 0);
my $suche = qr/[\Q$auf$zu\E]/;
while (my $z = <$ein>) {
  $nr++;
  $z =~ s/\r?\n\z//;
  next unless $z =~ $suche;
  while ($z =~ /$suche/g) {
    my $c = $&;
    if (!$offen && $c eq $auf) { $offen = 1; next }
    if ($offen && $c eq $zu)   { $offen = 0; next }
    my ($g, $s) = $c eq $auf ? ($auf, $zu) : ($zu, $auf);
    print $aus "\x{FEFF}" unless $befunde++;
    printf $aus "Zeile %s, Spalte %s: \"%s\" statt \"%s\" gefunden: \"%s\"\r\n",
      punkte($nr), punkte(pos($z)), $g, $s, auszug($z, pos($z));
  }
}
if ($offen) {
  print $aus "\x{FEFF}" unless $befunde++;
  print $aus "\"$auf\" am Ende gefunden ohne abschließendes \"$zu\"!\r\n";
}
close $aus or die "$log: $!\n";
print $befunde ? "Fehler!\n" : "OK.\n";
