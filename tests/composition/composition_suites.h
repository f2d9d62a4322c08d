#pragma once

// The composition tests run as one program; each suite's runner is in its own file.
int RunShapePatternTests(int argc, char** argv);
int RunPaperJsonTests(int argc, char** argv);
int RunCatalogueTests(int argc, char** argv);
