#!/usr/bin/env python3
# Adds circle colliders for the pebbles drawn on a level's banks that reach into the water, so the
# fish stops at the drawn pebble instead of swimming under it. Usage: tools/bank_pebbles.py SCENE...
# (scene names under assets/scenes). A scene that has them already is left alone.
import collections
import json
import math
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..') + '/'
def pip(pt,poly):
    x,y=pt; inside=False
    n=len(poly)
    for i in range(n):
        x1,y1=poly[i]; x2,y2=poly[(i+1)%n]
        if (y1>y)!=(y2>y):
            xi=x1+(y-y1)*(x2-x1)/(y2-y1)
            if xi>x: inside=not inside
    return inside
def segdist(p,a,b):
    px,py=p; ax,ay=a; bx,by=b
    dx,dy=bx-ax,by-ay
    L=dx*dx+dy*dy
    t=0 if L==0 else max(0,min(1,((px-ax)*dx+(py-ay)*dy)/L))
    return math.hypot(px-(ax+t*dx),py-(ay+t*dy))
for scene in sys.argv[1:]:
    p=ROOT + 'assets/scenes/%s.json'%scene
    raw=open(p).read()
    d=json.loads(raw,object_pairs_hook=collections.OrderedDict)
    banks=[o for o in d['objects'] if o.get('name')=='Banks']
    if not banks: print(scene,'no banks'); continue
    banks=banks[0]
    lands=[c for c in banks['children'] if any(k.get('type')=='SpriteRenderer' for k in c.get('components',[]))]
    shores=[c for c in banks['children'] if any(k.get('type')=='EdgeCollider2D' for k in c.get('components',[]))]
    polys=[ [k for k in c['components'] if k['type']=='EdgeCollider2D'][0]['points'] for c in shores]
    if any(c['name'].startswith('Pebble') for c in banks['children']): print(scene,'done already'); continue
    added=0
    for land in lands:
        spr=[k for k in land['components'] if k['type']=='SpriteRenderer'][0]['sprite']
        pos=land.get('transform',{}).get('position',[0,0,0])
        svg=open(ROOT + 'assets/'+spr).read()
        m=re.search(r'width="([\d.]+)" height="([\d.]+)"',svg); W,H=float(m.group(1)),float(m.group(2))
        ppu=float(re.search(r'data-ppu="([\d.]+)"',svg).group(1))
        pv=re.search(r'data-pivot="([\d.]+) ([\d.]+)"',svg)
        pvx,pvy=(float(pv.group(1)),float(pv.group(2))) if pv else (0.5,0.5)
        for e in re.finditer(r'<ellipse cx="([\d.-]+)" cy="([\d.-]+)" rx="([\d.]+)" ry="([\d.]+)"',svg):
            cx,cy,rx,ry=map(float,e.groups())
            wx=pos[0]+(cx-pvx*W)/ppu; wy=pos[1]+((H-cy)-pvy*H)/ppu
            r=max(rx,ry)/ppu*0.85
            for poly in polys:
                inWater=pip((wx,wy),poly)
                dist=min(segdist((wx,wy),poly[i],poly[(i+1)%len(poly)]) for i in range(len(poly)))
                if inWater or dist<r:
                    # the part of the pebble that reaches into the water is what the fish must not cross
                    added+=1
                    banks['children'].append(collections.OrderedDict([("name","Pebble%d"%added),
                        ("transform",collections.OrderedDict([("position",[round(wx,3),round(wy,3),0])])),
                        ("components",[collections.OrderedDict([("type","CircleCollider2D"),("radius",round(r,3)),("friction",0.1)])])]))
                    break
    print(scene,'pebble colliders',added)
    ends_nl=raw.endswith('\n')
    open(p,'w').write(json.dumps(d,ensure_ascii=False,indent=1)+('\n' if ends_nl else ''))
