// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of rule error once: its code and a line with the part the error is about marked.
// The console's, qcfc check --json's and the language server's tests all read this table.
#pragma once

#include "annotated.h"

#include <QTest>

struct FaultCase
{
    const char *code;
    const char *line; // UTF-8, marked as Annotated reads it; empty for the empty document
};

// In the order the checks run, as FaultTable lists them.
inline const FaultCase faultCases[] = {
    {"empty-document", ""},
    {"single-word", "[[Vol]]"},
    {"send-shape", "[[1234->t1:7]]"},
    {"empty-sensor-list", "5[[->:]]7"},
    {"sensor-name", "5->t1,[[T2]]:7"},
    {"empty-destinations", "5->t1[[:]]"},
    {"too-many-ranges", "5->t1:[[7,8,9,10]] # x"},
    {"destination-number", "5->t1:7,[[ 8]]"},
    {"destination-range", "5->t1:[[255]]"},
    {"range-syntax", "5->t1:[[3-]]"},
    {"range-bound", "5->t1:3-[[300]]"},
    {"receive-shape", "[[7<-t1:5]]"},
    {"receiver-range", "[[1]]<-t1:5@Vol"},
    {"empty-sensor", "7[[<-:]]5@Vol"},
    {"sensor-text", "7<-[[t9]]:5@Vol"},
    {"empty-action", "7<-t1:5[[@]]"},
    {"action-name", "7<-t1:5@[[Vox]]"},
    {"mapping-range", "7<-t1:5@Vol[10,[[128]]]"},
};

// The columns "code" and "line" (the marked line), a row per case named after its code;
// withEmpty false leaves out the empty document, which has no line.
inline void addFaultRows(bool withEmpty = true)
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("line");
    for (const FaultCase &fault : faultCases) {
        if (withEmpty || *fault.line)
            QTest::newRow(fault.code) << QString::fromLatin1(fault.code) << QString::fromUtf8(fault.line);
    }
}
