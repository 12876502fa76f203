// Helpers on fixed-length texts: blank-padded strings whose length is their
// declared length. Positions count from 1 in the comments.
#pragma once

#include <string>

// Every position becomes a blank.
void blank(std::string& text);
// Moves the text left so that its first non-blank stands in position 1.
void lalign(std::string& text);
// Left-justifies a typed answer in place and builds the layout "(iN)" that
// reads it as an integer, N the count of its non-blank characters.
void intfrm(std::string& answer, std::string& layout);
// Removes the blanks in positions 1 to n, the other characters keeping their
// order; blanks fill the end.
void stringclean(std::string& text, int n);

// The prefix of a data set's output files: the data-file name without its
// trailing blanks (an all-blank name counts as its first character), up to
// the first "." of its last path component: a dot in a folder
// ("../data/site.rwl") must not cut the path short.
std::string stem_of(const std::string& dataname);

// The numbered menus' conversion of a 10-character answer: `intfrm`, then
// its first N characters read as one integer field. False when they are not
// an integer (the menu then asks again).
bool menu_number(std::string answer, int& value);
