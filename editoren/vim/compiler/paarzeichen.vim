" Vim compiler file
" Compiler:	paarzeichen (checks text files for correctly set pairs)
"
" :compiler paarzeichen   then   :make -- %:S   or   :make -p '()' *.txt
" The program writes one line per finding, FILE:LINE:COLUMN: message; the
" column is the display column (tab stops every 8 columns, wide characters
" 2), which is Vim's virtual column: %v, right with the default 'tabstop'.

if exists("current_compiler")
  finish
endif
let current_compiler = "paarzeichen"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

CompilerSet makeprg=paarzeichen\ -f\ gnu
CompilerSet errorformat=%f:%l:%v:\ %m
" The findings are UTF-8 whatever the locale.
if exists('+makeencoding')
  CompilerSet makeencoding=utf-8
endif

let &cpo = s:cpo_save
unlet s:cpo_save
