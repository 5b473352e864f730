// The collection schema: every statement that creates or upgrades a collection
// file, in one place, so creation and upgrade use the very same texts.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

constexpr int kVersionSchema = 8;

struct TableSchema {
    QString nom;
    QString creation;       // CREATE TABLE ...
    QStringList index;      // CREATE INDEX ..., in order of creation
};

extern const QString kCreationOmbredb;
extern const QString kInsertionOmbredb;
const QList<TableSchema>& TablesSchema();           // the 21 tables, in creation order
const TableSchema& TableDuSchema(const QString& nom);
const QStringList& InsertionsMoteurs();              // the ten seed engines, in order

// Creation groups: each group is committed on its own (tables of one group, in order).
const QList<QStringList>& GroupesCreation();         // groups 2..18 (group 1 is the identity table)

// The upgrade blocks, for a file of version v (< 8), in order.
QStringList InstructionsMiseANiveau(int version);
extern const QString kCreationFichesTechniquesMiseANiveau;
