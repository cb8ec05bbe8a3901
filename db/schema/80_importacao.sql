-- Work table of the import: the keys of the records stored in the current run, for
-- duplicate detection. Emptied when an import starts.
CREATE TABLE Chaves_TXT (
    In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    Co_Chave      TEXT(30)
);
CREATE INDEX Chaves_TXT_Chave ON Chaves_TXT (In_Declaracao, Co_Chave);
