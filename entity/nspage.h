// Public face of the entity store's page file for other directories: its
// private temporary files. The page file and the work files of the stages
// are created only when no entry of that name exists (no link followed),
// and deleted only when they are regular files.
#pragma once

// Helpers of the page file (not traced: their callers are).
// Creates and opens a new file through the file layer; results as Bfopn.
int NSapiCreFil(const char* host, const char* fname, const char* mode, const char* bufm);
// Deletes a regular file through the file layer: Bfdel's status; -999 when
// the name is a directory, a link or anything else.
int NSapiDelFil(const char* host, const char* fname);
