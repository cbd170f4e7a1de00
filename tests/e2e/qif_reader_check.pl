#!/usr/bin/perl
# Reads every ledger file in a folder with Finance::QIF, as a personal-finance program would,
# and checks each record against the file's own lines: one record per entry, the header
# "Type:Invst", every field exactly as written, and no "status" (the cleared flag).
use strict;
use warnings;
use Finance::QIF;

my $dir = shift or die "usage: $0 FOLDER\n";
my @files = glob("$dir/*.QIF");
die "no ledger files in $dir\n" unless @files;
my %field = (D => 'date', Y => 'security', N => 'action', I => 'price', Q => 'quantity',
             O => 'commission', T => 'transaction', M => 'memo');
my $failures = 0;
sub fail { print STDERR "$_[0]\n"; $failures++; }

for my $file (@files) {
  open(my $in, '<:raw', $file) or die "$file: $!\n";
  local $/;
  my $text = <$in>;
  close $in;
  fail("$file: a line does not end in CR LF") if $text =~ /[^\r]\n/ || $text !~ /\r\n\z/;
  my @lines = split /\r\n/, $text;
  fail("$file: first line is $lines[0]") unless shift(@lines) eq '!Type:Invst';
  my (@entries, %entry);
  for my $line (@lines) {
    if ($line =~ /^\^/) { push @entries, {%entry}; %entry = (); next; }
    my ($code, $value) = (substr($line, 0, 1), substr($line, 1));
    $entry{$field{$code}} = $value if exists $field{$code};
  }

  my $qif = Finance::QIF->new(file => $file, autodetect => 1);
  my @records;
  while (my $record = $qif->next) { push @records, $record; }
  fail("$file: " . scalar(@records) . " records for " . scalar(@entries) . " entries")
    unless @records == @entries;
  for my $i (0 .. $#entries) {
    my ($want, $got) = ($entries[$i], $records[$i] // {});
    fail("$file: record $i header is " . ($got->{header} // 'none'))
      unless ($got->{header} // '') eq 'Type:Invst';
    fail("$file: record $i has a status") if exists $got->{status};
    for my $name (sort values %field) {
      my ($w, $g) = ($want->{$name}, $got->{$name});
      next if !defined $w && !defined $g;
      fail("$file: record $i $name is " . ($g // 'missing') . ", written " . ($w // 'nothing'))
        unless defined $w && defined $g && $w eq $g;
    }
  }
  print "$file: " . scalar(@records) . " records read\n";
}
exit($failures ? 1 : 0);
