# The program's own format, put into the sample database.
qm_add_tex_format(quizmint quizmint.tex)
