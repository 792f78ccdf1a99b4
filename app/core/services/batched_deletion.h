#pragma once

#include "platform/firestore/firestore.h"

#include <qcoro/qcorotask.h>
#include <vector>

// Bulk deletions for the account's removal. The database takes at most 500 writes per commit,
// so the deletes are split into batches of that size: a salon with thousands of appointments can
// still be deleted. Each batch is atomic, the whole deletion is not.

// Deletes the documents, one batch per 500; nothing is written for an empty list.
QCoro::Task<> deleteDocuments(firestore::Firestore* db, std::vector<firestore::DocumentReference> documents);

// Runs the query once and deletes every document it found.
QCoro::Task<> deleteQueryDocs(firestore::Firestore* db, firestore::Query query);
