// Numbers of the program's resources, shared by dorvessa.rc.in and the code
// that loads them. The pictures and texts are RCDATA resources named by their
// path (see resources.cpp).
#pragma once

// The program's icon: the first icon group, which Explorer shows for the file.
#define IDI_DORVESSA 1
