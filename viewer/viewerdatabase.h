#pragma once

// Loading a database file into the viewer as one step.
// TMainFrm::LoadDatabase calls LoadDatabaseInto(path, *Config, *MaterialList) first and
// refills the browse view only after it returns; when it raises, the main window shows
// the error and changes nothing else (lists, page, labels, CurrentDatabase).

#include <QString>

class TConfiguration;
class TMaterialList;

// Reads the whole file at path into fresh objects and, only when all of it was read,
// replaces config and materials by them (the previous ones are freed). On any error
// (file not readable, wrong header, damaged or short data) Exception is raised and
// config and materials are left exactly as they were.
void LoadDatabaseInto(const QString &path, TConfiguration &config, TMaterialList &materials);
