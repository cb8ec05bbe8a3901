-- The program's own tables: version header and the field-property metadata.
--
-- Column types follow the program's field kinds so that the database layer can
-- describe every field as the program expects: TEXT(n) is a text field of width n,
-- TEXT alone a memo, SMALLINT a 16-bit integer, INTEGER a 32-bit integer, DOUBLE a
-- double-precision number, BYTE a byte, BOOLEAN a yes/no field.
-- An auto-number key is "INTEGER PRIMARY KEY AUTOINCREMENT".

-- Version of the database; the program refuses to start when Versao differs from
-- its own. Exactly one row.
CREATE TABLE HEADER (
    Versao        TEXT(14) NOT NULL,
    AnoCalendario TEXT(4)  NOT NULL,
    AnoExercicio  TEXT(4)  NOT NULL
);

-- Field properties "Caption", "Description" and "Format" that windows read from a
-- field's description (the bound list sheets build their columns from them).
CREATE TABLE PROPRIEDADES_CAMPO (
    No_Tabela      TEXT(64) NOT NULL,
    No_Campo       TEXT(64) NOT NULL,
    No_Propriedade TEXT(16) NOT NULL,
    Ds_Valor       TEXT(255),
    PRIMARY KEY (No_Tabela, No_Campo, No_Propriedade)
);
