-- Work table of the print selection: the folders of each selected declaration and
-- whether each is marked for the print run.
CREATE TABLE TabImpress (
    DeclaSelec INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    Nu_Pasta   TEXT(2),
    Pasta      TEXT(50),
    In_Selec   SMALLINT NOT NULL DEFAULT 0
);
CREATE INDEX TabImpress_Declaracao ON TabImpress (DeclaSelec, Nu_Pasta);
